// Translation of X11 key events into the toolkit's key codes: the server's keyboard mapping
// (keycode to keysym), and the keysyms the editor knows.
#pragma once

#include "../../lib/vstkeycode.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace VSTGUI {
namespace Platform {
namespace X11 {

// The toolkit key of a keysym with the X11 state mask of its event; false for keys the toolkit
// has no use for (modifier keys, function keys). Keypad keys that type a character give it.
bool keyFromKeysym (uint32_t keysym, uint16_t x11State, VstKeyCode& key);

// True for the keysyms of the numeric keypad.
bool isKeypadKeysym (uint32_t keysym);

// The server's keycode-to-keysym table, read on first use and again after each change of the
// server's keyboard mapping (a layout switch).
class KeyboardMapping
{
public:
	// The server changed its mapping (a MappingNotify event): the table is read anew when next used.
	void invalidate ()
	{
		loaded = false;
		perKeycode = 0;
		keysyms.clear ();
	}
	// The keysym of a keycode: its first keysym, or the shifted one when Shift is held and the key
	// has one; a keypad key with Num Lock on gives its second (digit) keysym unless Shift is held.
	// 0 when unknown or the mapping could not be read.
	uint32_t keysymOf (xcb_connection_t* connection, uint8_t keycode, bool shifted, bool numLock = false);

private:
	bool loaded {false};
	uint8_t minKeycode {0};
	uint8_t perKeycode {0};
	std::vector<uint32_t> keysyms;
};

} // namespace X11
} // namespace Platform
} // namespace VSTGUI
