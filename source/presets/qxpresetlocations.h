// Where VST 3 preset files of the plug-in live, in the order hosts scan them: the user's folder
// first (where a user's own presets are saved), then the shared factory folders. Each ends in
// <company>/<plug-in name>, with the characters \ * ? / : < > | of either replaced by "_".
#pragma once

#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {

struct QXPresetLocation
{
	std::string folder; // UTF-8
	bool user;          // the user's own folder (where the user's presets are saved)
	const char* kind;   // "user", "user factory" (Windows' %APPDATA%) or "shared"
};

// A name as a folder name of the preset locations.
std::string qxPresetFolderName (const std::string& name);

// "<company>/<plug-in name>" (with the platform's separator), below each location's root.
std::string qxPresetSubfolder ();

// Every location, user first. A root the system does not tell (no home folder) is left out.
std::vector<QXPresetLocation> qxPresetLocations ();

// The roots below which the subfolder lies, user first (platform side).
std::vector<QXPresetLocation> qxPresetRoots ();

} // namespace Vst
} // namespace Steinberg
