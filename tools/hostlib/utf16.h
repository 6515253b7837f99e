// UTF-16 texts of the SDK (TChar strings) as UTF-8.
#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <string>

namespace QXHost {

// Converts up to the first NUL, or maxUnits code units; unpaired surrogates become U+FFFD.
std::string toUtf8 (const Steinberg::char16* text, size_t maxUnits = 128);

} // namespace QXHost
