#include "hostcontextmenu.h"

#include "base/source/fobject.h"
#include "base/source/fstring.h"
#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"

namespace VSTGUI {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// What the host calls when the user picks one of the delegate's entries: the entry's index is the
// item's tag. Holds the menu, so the actions live as long as the host keeps the item.
class EntryTarget : public FObject, public IContextMenuTarget
{
public:
	explicit EntryTarget (COptionMenu* entries) : menu (entries) {}

	tresult PLUGIN_API executeMenuItem (int32 tag) override
	{
		return tag >= 0 && menu->pick (static_cast<size_t> (tag)) ? kResultTrue : kResultFalse;
	}

	OBJ_METHODS (EntryTarget, FObject)
	DEFINE_INTERFACES
	DEF_INTERFACE (IContextMenuTarget)
	END_DEFINE_INTERFACES (FObject)
	REFCOUNT_METHODS (FObject)

private:
	SharedPointer<COptionMenu> menu;
};

int32 itemFlags (const COptionMenu::Entry& entry)
{
	if (entry.separator)
		return IContextMenuItem::kIsSeparator;
	int32 flags = 0;
	if (!entry.enabled)
		flags |= IContextMenuItem::kIsDisabled;
	if (entry.checked)
		flags |= IContextMenuItem::kIsChecked;
	return flags;
}

// The SDK's UTF-8 conversion throws on malformed text on some platforms: such a title shows empty.
void copyTitle (const std::string& utf8, String128 target)
{
	target[0] = 0;
	try
	{
		ConstString::multiByteToWideString (target, utf8.c_str (), str16BufferSize (String128) - 1, kCP_Utf8);
	}
	catch (...)
	{
		target[0] = 0;
	}
}

} // namespace

bool popupHostContextMenu (IComponentHandler* handler, IPlugView* view, const ParamID* paramID, COptionMenu* entries,
                           int32 x, int32 y)
{
	FUnknownPtr<IComponentHandler3> handler3 (handler);
	if (!handler3 || !view)
		return false;
	IPtr<IContextMenu> menu = owned (handler3->createContextMenu (view, paramID));
	if (!menu)
		return false;
	if (entries && !entries->getEntries ().empty ())
	{
		IPtr<EntryTarget> target = owned (new EntryTarget (entries));
		const auto& list = entries->getEntries ();
		for (size_t index = 0; index < list.size (); ++index)
		{
			IContextMenu::Item item {};
			copyTitle (list[index].title, item.name);
			item.tag = static_cast<int32> (index);
			item.flags = itemFlags (list[index]);
			menu->addItem (item, target);
		}
	}
	menu->popup (x, y);
	return true;
}

} // namespace VSTGUI
