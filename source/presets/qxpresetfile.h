// Writing and reading the plug-in's .vstpreset files with the SDK's preset file support
// (public.sdk/source/vst/vstpresetfile): the processor's class ID, the 268-byte component state
// and the meta-information chunk (name, plug-in name, category).
#pragma once

#include "source/engine/plugsettings.h"

#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {

// The whole file in memory, written with PresetFile::savePreset.
std::vector<char> qxPresetFileBytes (const std::string& name, const PlugSettings& settings);

// What a preset file holds, as read back with PresetFile.
struct QXPresetFileContents
{
	std::string name;           // the meta-information's "Name" (empty without one)
	std::string plugInName;     // its "PlugInName"
	std::string plugInCategory; // its "PlugInCategory"
	bool hasControllerState = false;
	std::vector<char> componentState; // the chunk's bytes, as a host hands them to setState
	PlugSettings settings;
};

// Reads a preset from its bytes. False, with the reason in `error`, for a file that is not a
// preset file, is of another plug-in (another class ID), has no component state, or whose state
// does not read as this plug-in's.
bool qxReadPresetBytes (const std::vector<char>& bytes, QXPresetFileContents& contents, std::string& error);

// The same from a file (a UTF-8 path).
bool qxReadPresetFile (const std::string& path, QXPresetFileContents& contents, std::string& error);
bool qxWritePresetFile (const std::string& path, const std::string& name, const PlugSettings& settings,
                        std::string& error);

} // namespace Vst
} // namespace Steinberg
