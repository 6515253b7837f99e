// Translation of Win32 mouse and keyboard messages into the platform window's events.
#pragma once

#include "../../platformwindow.h"

#include <windows.h>

#include <cstdint>

namespace VSTGUI {
namespace Platform {
namespace Win32 {

// PointerButton bits of the MK_ flags of a mouse message's wParam.
uint32_t pointerButtonsOf (WPARAM keyFlags);
// PointerModifier bits: Shift and Control from the MK_ flags, Alt from the keyboard state.
uint32_t pointerModifiersOf (WPARAM keyFlags);

// The PointerButton of a button message (down, double click or up), 0 for others.
uint32_t pointerButtonOfMessage (UINT message);

// The toolkit key of a virtual key code with the modifiers held now (the thread's keyboard state,
// as of the message being handled); false for keys the toolkit has no virtual key for.
bool keyFromVirtualKey (WPARAM virtualKey, VstKeyCode& key);
// The toolkit key of a character (WM_CHAR); false for control characters.
bool keyFromCharacter (WPARAM character, VstKeyCode& key);

} // namespace Win32
} // namespace Platform
} // namespace VSTGUI
