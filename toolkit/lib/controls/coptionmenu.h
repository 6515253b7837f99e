// A menu of entries with actions (VSTGUI's COptionMenu, reduced to what an editor delegate needs
// to add its own items to the host's context menu).
#pragma once

#include "../vstguibase.h"

#include <functional>
#include <string>
#include <vector>

namespace VSTGUI {

class COptionMenu : public CBaseObject
{
public:
	struct Entry
	{
		std::string title;
		std::function<void ()> action; // called when the user picks the entry
		bool enabled {true};
		bool checked {false};
		bool separator {false};
	};

	void addEntry (std::string title, std::function<void ()> action, bool enabled = true, bool checked = false)
	{
		entries.push_back ({std::move (title), std::move (action), enabled, checked, false});
	}
	void addSeparator () { entries.push_back ({{}, {}, false, false, true}); }

	const std::vector<Entry>& getEntries () const { return entries; }
	// Runs the action of an entry; false for a separator, a disabled entry or an unknown index.
	bool pick (size_t index) const
	{
		if (index >= entries.size () || entries[index].separator || !entries[index].enabled || !entries[index].action)
			return false;
		entries[index].action ();
		return true;
	}

private:
	std::vector<Entry> entries;
};

} // namespace VSTGUI
