#include "x11keyboard.h"

#include <cstdlib>
#include <memory>

namespace VSTGUI {
namespace Platform {
namespace X11 {

namespace {

// Keysyms (X11's keysymdef.h).
enum : uint32_t
{
	kKeysymBackSpace = 0xff08,
	kKeysymTab = 0xff09,
	kKeysymReturn = 0xff0d,
	kKeysymEscape = 0xff1b,
	kKeysymLeft = 0xff51,
	kKeysymUp = 0xff52,
	kKeysymRight = 0xff53,
	kKeysymDown = 0xff54,
	kKeysymKeypadEnter = 0xff8d,
	kKeysymKeypadLeft = 0xff96,
	kKeysymKeypadUp = 0xff97,
	kKeysymKeypadRight = 0xff98,
	kKeysymKeypadDown = 0xff99,
	kKeysymUnicodeBase = 0x01000000, // keysyms of Unicode code points
};

// X11 state mask bits.
enum : uint16_t
{
	kStateShift = 1 << 0,
	kStateControl = 1 << 2,
	kStateMod1 = 1 << 3, // Alt
};

uint8_t virtualKeyOf (uint32_t keysym)
{
	switch (keysym)
	{
		case kKeysymLeft:
		case kKeysymKeypadLeft: return VKEY_LEFT;
		case kKeysymUp:
		case kKeysymKeypadUp: return VKEY_UP;
		case kKeysymRight:
		case kKeysymKeypadRight: return VKEY_RIGHT;
		case kKeysymDown:
		case kKeysymKeypadDown: return VKEY_DOWN;
		case kKeysymEscape: return VKEY_ESCAPE;
		case kKeysymReturn:
		case kKeysymKeypadEnter: return VKEY_RETURN;
		case kKeysymTab: return VKEY_TAB;
		case kKeysymBackSpace: return VKEY_BACK;
		default: return VKEY_NONE;
	}
}

} // namespace

bool keyFromKeysym (uint32_t keysym, uint16_t x11State, VstKeyCode& key)
{
	key = VstKeyCode ();
	key.virt = virtualKeyOf (keysym);
	if (key.virt == VKEY_NONE)
	{
		// Latin-1 keysyms are their code points; others carry the code point above a base.
		if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
			key.character = static_cast<int32_t> (keysym);
		else if (keysym > kKeysymUnicodeBase && keysym <= kKeysymUnicodeBase + 0x10ffff)
			key.character = static_cast<int32_t> (keysym - kKeysymUnicodeBase);
		else
			return false;
	}
	if (x11State & kStateShift)
		key.modifier |= MODIFIER_SHIFT;
	if (x11State & kStateMod1)
		key.modifier |= MODIFIER_ALTERNATE;
	if (x11State & kStateControl)
		key.modifier |= MODIFIER_COMMAND;
	return true;
}

uint32_t KeyboardMapping::keysymOf (xcb_connection_t* connection, uint8_t keycode, bool shifted)
{
	if (!loaded)
	{
		loaded = true;
		const xcb_setup_t* setup = xcb_get_setup (connection);
		minKeycode = setup->min_keycode;
		const uint8_t count = static_cast<uint8_t> (setup->max_keycode - setup->min_keycode + 1);
		std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype (&std::free)> mapping (
		    xcb_get_keyboard_mapping_reply (connection, xcb_get_keyboard_mapping (connection, minKeycode, count),
		                                    nullptr),
		    &std::free);
		if (mapping && mapping->keysyms_per_keycode > 0)
		{
			const xcb_keysym_t* table = xcb_get_keyboard_mapping_keysyms (mapping.get ());
			keysyms.assign (table, table + xcb_get_keyboard_mapping_keysyms_length (mapping.get ()));
			perKeycode = mapping->keysyms_per_keycode;
		}
	}
	if (perKeycode == 0 || keycode < minKeycode)
		return 0;
	const size_t first = static_cast<size_t> (keycode - minKeycode) * perKeycode;
	if (first >= keysyms.size ())
		return 0;
	if (shifted && perKeycode > 1 && keysyms[first + 1] != 0)
		return keysyms[first + 1];
	return keysyms[first];
}

} // namespace X11
} // namespace Platform
} // namespace VSTGUI
