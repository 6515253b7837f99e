// The presets the editor's header offers: every .vstpreset file in the preset locations (the
// user's folder first, then the factory folders; each folder's files by name), read with the
// plug-in's preset reader. A file that does not read (damaged, of another plug-in, a state that does
// not read) is listed as unusable, with the reason, and never applied. The user's presets are
// saved into the user's folder.
#pragma once

#include "source/engine/plugsettings.h"
#include "source/presets/qxpresetlocations.h"

#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {

struct PlugPresetEntry
{
	std::string name; // the file's name without the extension, as the user and the hosts' browsers see it
	std::string path; // UTF-8
	bool user {false};
	bool usable {false};
	std::string reason; // why it is unusable
	PlugSettings settings;
};

class PlugPresetLibrary
{
public:
	// The locations to scan, user first; by default the plug-in's preset locations.
	PlugPresetLibrary ();
	explicit PlugPresetLibrary (std::vector<QXPresetLocation> locations);

	// Every library made afterwards scans these instead of the plug-in's locations (tests); an
	// empty list restores them.
	static void overrideLocations (std::vector<QXPresetLocation> locations);

	// Reads the locations again.
	void scan ();
	const std::vector<PlugPresetEntry>& entries () const { return presets; }

	int indexOfPath (const std::string& path) const;
	// The next (direction 1) or previous (-1) usable entry after `from` (-1: from outside the
	// list), wrapping around; -1 when none is usable.
	int step (int from, int direction) const;
	// The first usable entry with this level and these bands, -1 when none.
	int indexOfSound (const PlugSettings& settings) const;

	// The user's folder (where presets are saved), "" when the system tells none.
	std::string userFolder () const;
	// The file a user preset of this name is saved as.
	std::string userPathFor (const std::string& name) const;
	bool userPresetExists (const std::string& name) const;
	// Writes a user preset (making the folder when needed); false with the reason.
	bool save (const std::string& name, const PlugSettings& settings, std::string& error) const;

private:
	std::vector<QXPresetLocation> locations;
	std::vector<PlugPresetEntry> presets;
};

} // namespace Vst
} // namespace Steinberg
