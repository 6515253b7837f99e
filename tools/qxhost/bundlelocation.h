// Which bundle a subcommand loads: the one named with --bundle, else the bundle built next to this
// program (a build tree's qxhost), else the first found where hosts look (bundlefolders.h), the
// user's folder first; which one is used is said on standard error.
#pragma once

#include "hostmodule.h"

#include <memory>
#include <optional>
#include <string>

namespace QXHost {

// The bundle used without --bundle, and why (empty `why` for none found; then `path` is the
// first place looked).
std::string defaultBundlePath (std::string* why = nullptr);

// Loads the bundle (the given one or the default) and prints the reason to stderr on failure.
std::shared_ptr<HostModule> loadBundle (const std::optional<std::string>& given);

} // namespace QXHost
