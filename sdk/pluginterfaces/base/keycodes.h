// The key codes and modifiers of IPlugView::onKeyDown and onKeyUp, which the installed SDK copy
// names but does not ship.
#pragma once

namespace Steinberg {

// Keys without a character (the keyCode argument).
enum VirtualKeyCodes
{
	KEY_BACK = 1,
	KEY_TAB,
	KEY_CLEAR,
	KEY_RETURN,
	KEY_PAUSE,
	KEY_ESCAPE,
	KEY_SPACE,
	KEY_NEXT,
	KEY_END,
	KEY_HOME,
	KEY_LEFT,
	KEY_UP,
	KEY_RIGHT,
	KEY_DOWN,
	KEY_PAGEUP,
	KEY_PAGEDOWN,
	KEY_SELECT,
	KEY_PRINT,
	KEY_ENTER,
	KEY_SNAPSHOT,
	KEY_INSERT,
	KEY_DELETE,
};

// The modifiers argument's bits.
enum KeyModifier
{
	kShiftKey = 1 << 0,
	kAlternateKey = 1 << 1,
	kCommandKey = 1 << 2, // Control on Linux and Windows
	kControlKey = 1 << 3,
};

} // namespace Steinberg
