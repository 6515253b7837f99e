// Which bundle a subcommand loads: the one named with --bundle, else the bundle built next to this
// program, else the one installed in ~/.vst3 (on Windows in the common VST3 folder).
#pragma once

#include "hostmodule.h"

#include <memory>
#include <optional>
#include <string>

namespace qxhost {

std::string defaultBundlePath ();

// Loads the bundle (the given one or the default) and prints the reason to stderr on failure.
std::shared_ptr<HostModule> loadBundle (const std::optional<std::string>& given);

} // namespace qxhost
