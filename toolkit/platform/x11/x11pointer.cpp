#include "x11pointer.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace VSTGUI {
namespace Platform {
namespace X11 {

uint32_t pointerButtonOf (uint8_t x11Button)
{
	switch (x11Button)
	{
		case kX11ButtonLeft: return kPointerLeft;
		case kX11ButtonMiddle: return kPointerMiddle;
		case kX11ButtonRight: return kPointerRight;
		default: return 0;
	}
}

uint32_t pointerButtonsOf (uint16_t x11State)
{
	uint32_t buttons = 0;
	if (x11State & XCB_BUTTON_MASK_1)
		buttons |= kPointerLeft;
	if (x11State & XCB_BUTTON_MASK_2)
		buttons |= kPointerMiddle;
	if (x11State & XCB_BUTTON_MASK_3)
		buttons |= kPointerRight;
	return buttons;
}

uint32_t pointerModifiersOf (uint16_t x11State)
{
	uint32_t modifiers = 0;
	if (x11State & XCB_MOD_MASK_SHIFT)
		modifiers |= kModShift;
	if (x11State & XCB_MOD_MASK_1)
		modifiers |= kModAlt;
	if (x11State & XCB_MOD_MASK_CONTROL)
		modifiers |= kModControl;
	return modifiers;
}

bool DoubleClickDetector::press (uint8_t button, uint32_t timeMs, int x, int y)
{
	// Server time is a 32-bit millisecond counter; unsigned subtraction survives its wrap.
	const bool isDouble = hasFirst && button == firstButton &&
	                      static_cast<uint32_t> (timeMs - firstTime) <= kMaxIntervalMs &&
	                      std::abs (x - firstX) <= kMaxDistance && std::abs (y - firstY) <= kMaxDistance;
	if (isDouble)
	{
		hasFirst = false;
		return true;
	}
	hasFirst = true;
	firstButton = button;
	firstTime = timeMs;
	firstX = x;
	firstY = y;
	return false;
}

} // namespace X11
} // namespace Platform
} // namespace VSTGUI
