// Names of the user's preset files: a name is the file's name without ".vstpreset", so it must be
// one that every file system the plug-in runs on accepts.
#pragma once

#include <string>

namespace Steinberg {
namespace Vst {

// Why a typed preset name cannot be a file name (a text for the user), or "" when it can: empty;
// longer than kMaxPresetNameBytes; a character that Windows or Linux refuses in a file name
// (\ / : * ? " < > | and control characters); "." or ".."; a name Windows reserves for a device
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with or without an extension, in any case);
// ending with a dot or a space (Windows drops them).
std::string presetNameRefusal (const std::string& name);

// UTF-8 bytes; with ".vstpreset" it stays inside the usual 255-byte file name limit.
constexpr size_t kMaxPresetNameBytes = 200;

} // namespace Vst
} // namespace Steinberg
