/*
 * Synthesises mouse and keyboard input with SendInput; click, key and typeCharacter are built from
 * sendMouse, sendKey and moveTo, which all end in send. A refused input or a missing screen clears
 * ready_ and keeps the reason in error_, while later calls still send.
 */
#include "fakeinput.h"

namespace QXHost {

void FakeInput::send (INPUT& input)
{
	if (SendInput (1, &input, sizeof (INPUT)) == 1)
		return;
	ready_ = false;
	error_ = "the system refused an input (Windows error " + std::to_string (GetLastError ()) + ")";
}

void FakeInput::sendMouse (DWORD flags, DWORD data)
{
	INPUT input {};
	input.type = INPUT_MOUSE;
	input.mi.dwFlags = flags;
	input.mi.mouseData = data;
	send (input);
}

void FakeInput::sendKey (uint16_t virtualKey, bool press)
{
	INPUT input {};
	input.type = INPUT_KEYBOARD;
	input.ki.wVk = virtualKey;
	// The scan code is filled in beside the virtual key, mapped from it.
	input.ki.wScan = static_cast<WORD> (MapVirtualKeyW (virtualKey, MAPVK_VK_TO_VSC));
	input.ki.dwFlags = press ? 0 : KEYEVENTF_KEYUP;
	send (input);
}

void FakeInput::moveTo (HWND window, int x, int y)
{
	POINT point {x, y};
	ClientToScreen (window, &point);
	// Absolute positions are in 1/65536 of the virtual screen: aim at the middle of the pixel.
	const LONG left = GetSystemMetrics (SM_XVIRTUALSCREEN);
	const LONG top = GetSystemMetrics (SM_YVIRTUALSCREEN);
	const LONG width = GetSystemMetrics (SM_CXVIRTUALSCREEN);
	const LONG height = GetSystemMetrics (SM_CYVIRTUALSCREEN);
	if (width <= 0 || height <= 0)
	{
		ready_ = false;
		error_ = "there is no screen";
		return;
	}
	INPUT input {};
	input.type = INPUT_MOUSE;
	// Example: a virtual screen 1920 wide starting at 0 and x 960 gives ((960 << 16) + 32768) /
	// 1920 = 32785.
	input.mi.dx = static_cast<LONG> (((static_cast<LONGLONG> (point.x - left) << 16) + 32768) / width);
	input.mi.dy = static_cast<LONG> (((static_cast<LONGLONG> (point.y - top) << 16) + 32768) / height);
	input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
	send (input);
}

void FakeInput::button (uint8_t number, bool press)
{
	switch (number)
	{
		case 1: sendMouse (press ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP); break;
		case 2: sendMouse (press ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP); break;
		case 3: sendMouse (press ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP); break;
		// Buttons 4 and 5 are one wheel step up and down, sent on press only; their release and
		// any other number send nothing.
		case 4:
		case 5:
			if (press)
				wheel (number == 4 ? 1 : -1);
			break;
		default: break;
	}
}

void FakeInput::wheel (int steps)
{
	// A negative step count is carried as its two's-complement bits, which mouseData reads as a
	// turn the other way.
	sendMouse (MOUSEEVENTF_WHEEL, static_cast<DWORD> (steps * WHEEL_DELTA));
}

void FakeInput::modifiers (uint32_t bits, bool press)
{
	const std::pair<uint32_t, uint16_t> keys[] = {
	    {kFakeShift, VK_SHIFT}, {kFakeAlt, VK_MENU}, {kFakeControl, VK_CONTROL}};
	for (const auto& modifier : keys)
		if (bits & modifier.first)
			sendKey (modifier.second, press);
}

void FakeInput::key (uint16_t virtualKey, uint32_t modifierBits)
{
	// Modifiers go down before the key and up after it, released in the order they were pressed.
	modifiers (modifierBits, true);
	sendKey (virtualKey, true);
	sendKey (virtualKey, false);
	modifiers (modifierBits, false);
}

bool FakeInput::typeCharacter (char32_t character)
{
	if (character > 0xffff)
		return false;
	// VkKeyScanW's high byte holds the shift state needed (1 Shift, 2 Control, 4 Alt) and its low
	// byte the virtual key; -1 means no key types the character, and characters above 0xffff fit
	// no WCHAR.
	const SHORT scan = VkKeyScanW (static_cast<WCHAR> (character));
	if (scan == -1)
		return false;
	const int shiftState = (scan >> 8) & 0xff;
	uint32_t held = 0;
	if (shiftState & 1)
		held |= kFakeShift;
	if (shiftState & 2)
		held |= kFakeControl;
	if (shiftState & 4)
		held |= kFakeAlt;
	key (static_cast<uint16_t> (scan & 0xff), held);
	return true;
}

void FakeInput::click (HWND window, int x, int y, uint8_t number, uint32_t modifierBits)
{
	moveTo (window, x, y);
	modifiers (modifierBits, true);
	button (number, true);
	button (number, false);
	modifiers (modifierBits, false);
}

} // namespace QXHost
