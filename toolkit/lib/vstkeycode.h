// A key as the toolkit sees it (VSTGUI's VstKeyCode): a character, or a virtual key for keys that
// have no character, and the modifiers held. Platforms and the VST 3 view translate into it.
#pragma once

#include <cstdint>

namespace VSTGUI {

enum VirtualKey : uint8_t
{
	VKEY_NONE = 0,
	VKEY_LEFT,
	VKEY_UP,
	VKEY_RIGHT,
	VKEY_DOWN,
	VKEY_ESCAPE,
	VKEY_RETURN,
	VKEY_TAB,
	VKEY_BACK, // Backspace
};

enum KeyModifier : uint8_t
{
	MODIFIER_SHIFT = 1 << 0,
	MODIFIER_ALTERNATE = 1 << 1,
	MODIFIER_COMMAND = 1 << 2, // the Control key on Linux and Windows
};

struct VstKeyCode
{
	int32_t character {0}; // Unicode code point, 0 when virt names the key
	uint8_t virt {VKEY_NONE};
	uint8_t modifier {0}; // KeyModifier bits
};

} // namespace VSTGUI
