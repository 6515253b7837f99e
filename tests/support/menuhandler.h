// A host that offers its context menus (IComponentHandler3): every menu it makes records the
// parameter it was made for, the items the plug-in added with their targets, where it popped up,
// and whether the plug-in released it.
#pragma once

#include "recordinghandler.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QXTest {

struct RecordedMenu
{
	std::optional<ParamID> paramID; // none: a generic menu
	std::vector<std::string> titles;
	std::vector<int32> flags;
	std::vector<IPtr<IContextMenuTarget>> targets;
	std::vector<int32> tags;
	std::vector<std::pair<UCoord, UCoord>> popups;
	bool released {false};
};

class RecordingMenu final : public IContextMenu
{
public:
	explicit RecordingMenu (std::shared_ptr<RecordedMenu> r) : record (std::move (r)) {}

	int32 PLUGIN_API getItemCount () override { return static_cast<int32> (record->titles.size ()); }
	tresult PLUGIN_API getItem (int32, Item&, IContextMenuTarget**) override { return kNotImplemented; }
	tresult PLUGIN_API addItem (const Item& item, IContextMenuTarget* target) override
	{
		char title[128] {};
		UString (const_cast<char16*> (item.name), 128).toAscii (title, sizeof (title));
		record->titles.push_back (title);
		record->flags.push_back (item.flags);
		record->tags.push_back (item.tag);
		record->targets.push_back (target);
		return kResultOk;
	}
	tresult PLUGIN_API removeItem (const Item&, IContextMenuTarget*) override { return kNotImplemented; }
	tresult PLUGIN_API popup (UCoord x, UCoord y) override
	{
		record->popups.push_back ({x, y});
		return kResultOk;
	}

	tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
	{
		QUERY_INTERFACE (queried, obj, FUnknown::iid, IContextMenu)
		QUERY_INTERFACE (queried, obj, IContextMenu::iid, IContextMenu)
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return ++references; }
	uint32 PLUGIN_API release () override
	{
		const uint32 left = --references;
		if (left == 0)
		{
			record->released = true;
			delete this;
		}
		return left;
	}

private:
	std::shared_ptr<RecordedMenu> record;
	std::atomic<uint32> references {1};
};

class MenuHandler : public RecordingHandler, public IComponentHandler3
{
public:
	IContextMenu* PLUGIN_API createContextMenu (IPlugView* view, const ParamID* paramID) override
	{
		if (!offersMenus || !view)
			return nullptr;
		auto record = std::make_shared<RecordedMenu> ();
		if (paramID)
			record->paramID = *paramID;
		menus.push_back (record);
		return new RecordingMenu (record);
	}

	tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
	{
		QUERY_INTERFACE (queried, obj, IComponentHandler3::iid, IComponentHandler3)
		return RecordingHandler::queryInterface (queried, obj);
	}
	uint32 PLUGIN_API addRef () override { return 1; }
	uint32 PLUGIN_API release () override { return 1; }

	bool offersMenus {true};
	std::vector<std::shared_ptr<RecordedMenu>> menus;
};

} // namespace QXTest
