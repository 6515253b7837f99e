// Real pointer and keyboard input for an X server, made with the XTEST extension: what a person's
// mouse would send, used to drive an editor in tests and from the command line.
#pragma once

#include "fakemodifiers.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

namespace QXHost {

class FakeInput
{
public:
	// Uses the given connection (not owned). Check ready() before sending anything.
	explicit FakeInput (xcb_connection_t* connection);

	bool ready () const { return ready_; }
	const std::string& error () const { return error_; }

	// Moves the pointer to a point given in the window's own coordinates.
	void moveTo (xcb_window_t window, int x, int y);
	// X11 button numbers: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
	void button (uint8_t number, bool press);
	// Holds or lets go of the keys of the FakeModifier bits.
	void modifiers (uint32_t bits, bool press);
	// Presses and releases the key of a keysym, with the modifiers held.
	void key (uint32_t keysym, uint32_t modifierBits = 0);
	// The keycode of a keysym on the server's keyboard (0 when none has it).
	uint8_t keycodeOf (uint32_t keysym) const;
	// Types a character (Latin-1) with the key that has it, Shift held when it is the key's
	// shifted one. False when no key of the keyboard has it.
	bool typeCharacter (char32_t character);

	// Move, hold the modifiers, press and release the button, let go of the modifiers.
	void click (xcb_window_t window, int x, int y, uint8_t number = 1, uint32_t modifierBits = 0);

	// Returns once the server has handled everything sent so far.
	void sync ();

private:
	void send (uint8_t type, uint8_t detail, int16_t rootX = 0, int16_t rootY = 0);

	xcb_connection_t* connection;
	xcb_window_t root {0};
	bool ready_ {false};
	std::string error_;
};

} // namespace QXHost
