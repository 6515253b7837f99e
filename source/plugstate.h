// The component state stream: a PlugSettings as 268 little-endian bytes.
//
//   offset   0: 64-bit integer, written 0, ignored on reading
//   offset   8: double, level
//   offset  16: 31 doubles, bands 0..30
//   offset 264: 32-bit integer, bypass (written 1 or 0; read as on when greater than 0)
#pragma once

#include "source/engine/plugsettings.h"

#include "pluginterfaces/base/ibstream.h"

namespace Steinberg {
namespace Vst {

constexpr int32 kStateStreamSize = 268;

// Writes every field from the stream's current position; kResultFalse at the first short write
// (the bytes already written stay in the stream).
tresult writeState (const PlugSettings& settings, IBStream* stream);

// Reads all fields into temporaries and stores them only when every read was complete; on
// kResultFalse `settings` is untouched. Values are stored as read, without range limits.
tresult readState (PlugSettings& settings, IBStream* stream);

} // namespace Vst
} // namespace Steinberg
