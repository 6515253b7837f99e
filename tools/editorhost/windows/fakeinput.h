// Real pointer and keyboard input on Windows, made with SendInput: what a person's mouse and
// keyboard would send, through the system's input queue to whichever window is under the pointer
// or has the focus. Used to drive an editor in tests and from the command line.
#pragma once

#include "fakemodifiers.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

namespace QXHost {

class FakeInput
{
public:
	FakeInput () = default;

	// False once the system refused an input (the reason is in error ()).
	bool ready () const { return ready_; }
	const std::string& error () const { return error_; }

	// Moves the pointer to a point given in the window's client coordinates.
	void moveTo (HWND window, int x, int y);
	// Button numbers as on X11: 1 left, 2 middle, 3 right; 4 and 5 a wheel step away from and
	// towards the user (on press only).
	void button (uint8_t number, bool press);
	// Wheel steps: positive away from the user.
	void wheel (int steps);
	// Holds or lets go of the keys of the FakeModifier bits.
	void modifiers (uint32_t bits, bool press);
	// Presses and releases a virtual key, with the modifiers held.
	void key (uint16_t virtualKey, uint32_t modifierBits = 0);
	// Types a character with the key of the keyboard layout that has it (VkKeyScanW), with the
	// modifiers it needs. False when the layout has none.
	bool typeCharacter (char32_t character);

	// Move, hold the modifiers, press and release the button, let go of the modifiers.
	void click (HWND window, int x, int y, uint8_t number = 1, uint32_t modifierBits = 0);

	// SendInput hands each input to the system before it returns: nothing to wait for. The
	// messages arrive when the message loop runs.
	void sync () {}

private:
	void send (INPUT& input);
	void sendMouse (DWORD flags, DWORD data = 0);
	void sendKey (uint16_t virtualKey, bool press);

	bool ready_ {true};
	std::string error_;
};

} // namespace QXHost
