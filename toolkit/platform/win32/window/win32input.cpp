/*
 * Mouse messages are read through their wParam MK_ flags, except Alt, which those flags lack and
 * which is read from the keyboard state instead. Key messages become a VstKeyCode whose modifier
 * byte comes from keyModifiers. Both key functions reset key first, so a false return leaves it
 * default-constructed.
 */
#include "win32input.h"

namespace VSTGUI {
namespace Platform {
namespace Win32 {
namespace {

bool isHeld (int virtualKey)
{
	// The high bit of GetKeyState's result is set while the key is down.
	return (GetKeyState (virtualKey) & 0x8000) != 0;
}

uint8_t keyModifiers ()
{
	uint8_t modifiers = 0;
	if (isHeld (VK_SHIFT))
		modifiers |= MODIFIER_SHIFT;
	if (isHeld (VK_MENU))
		modifiers |= MODIFIER_ALTERNATE;
	// Control is reported as MODIFIER_COMMAND here, while pointer events report it as kModControl.
	if (isHeld (VK_CONTROL))
		modifiers |= MODIFIER_COMMAND;
	return modifiers;
}

} // namespace

uint32_t pointerButtonsOf (WPARAM keyFlags)
{
	uint32_t buttons = 0;
	if (keyFlags & MK_LBUTTON)
		buttons |= kPointerLeft;
	if (keyFlags & MK_MBUTTON)
		buttons |= kPointerMiddle;
	if (keyFlags & MK_RBUTTON)
		buttons |= kPointerRight;
	return buttons;
}

uint32_t pointerModifiersOf (WPARAM keyFlags)
{
	uint32_t modifiers = 0;
	if (keyFlags & MK_SHIFT)
		modifiers |= kModShift;
	// The MK_ flags have no Alt bit, so Alt comes from the thread's keyboard state as of this
	// message.
	if (isHeld (VK_MENU))
		modifiers |= kModAlt;
	if (keyFlags & MK_CONTROL)
		modifiers |= kModControl;
	return modifiers;
}

uint32_t pointerButtonOfMessage (UINT message)
{
	switch (message)
	{
		// Double clicks count as the same button as their presses; the wheel and X button messages
		// give 0.
		case WM_LBUTTONDOWN:
		case WM_LBUTTONDBLCLK:
		case WM_LBUTTONUP: return kPointerLeft;
		case WM_MBUTTONDOWN:
		case WM_MBUTTONDBLCLK:
		case WM_MBUTTONUP: return kPointerMiddle;
		case WM_RBUTTONDOWN:
		case WM_RBUTTONDBLCLK:
		case WM_RBUTTONUP: return kPointerRight;
		default: return 0;
	}
}

bool keyFromVirtualKey (WPARAM virtualKey, VstKeyCode& key)
{
	key = VstKeyCode ();
	switch (virtualKey)
	{
		case VK_LEFT: key.virt = VKEY_LEFT; break;
		case VK_UP: key.virt = VKEY_UP; break;
		case VK_RIGHT: key.virt = VKEY_RIGHT; break;
		case VK_DOWN: key.virt = VKEY_DOWN; break;
		case VK_ESCAPE: key.virt = VKEY_ESCAPE; break;
		case VK_RETURN: key.virt = VKEY_RETURN; break;
		case VK_TAB: key.virt = VKEY_TAB; break;
		case VK_BACK: key.virt = VKEY_BACK; break;
		// Any other virtual key returns false with key left default.
		default: return false;
	}
	key.modifier = keyModifiers ();
	return true;
}

bool keyFromCharacter (WPARAM character, VstKeyCode& key)
{
	key = VstKeyCode ();
	// Control characters come from Control+letter and from keys that have a virtual key already.
	if (character < 0x20 || character == 0x7f)
		return false;
	// Example: WM_CHAR 0x41 with Shift held gives character 65 and MODIFIER_SHIFT.
	key.character = static_cast<int32_t> (character);
	key.modifier = keyModifiers ();
	return true;
}

} // namespace Win32
} // namespace Platform
} // namespace VSTGUI
