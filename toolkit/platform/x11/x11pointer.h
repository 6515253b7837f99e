// Translation of X11 pointer state into the platform window's pointer events.
#pragma once

#include "../platformwindow.h"

#include <cstdint>

namespace VSTGUI {
namespace Platform {
namespace X11 {

// X11 button numbers of a press or release (the event's detail).
enum : uint8_t
{
	kX11ButtonLeft = 1,
	kX11ButtonMiddle = 2,
	kX11ButtonRight = 3,
	kX11WheelUp = 4,
	kX11WheelDown = 5,
	kX11WheelLeft = 6,
	kX11WheelRight = 7,
};

// PointerButton bit of a button number, 0 for wheel and unknown buttons.
uint32_t pointerButtonOf (uint8_t x11Button);
// PointerButton bits held in an X11 key/button state mask.
uint32_t pointerButtonsOf (uint16_t x11State);
// PointerModifier bits of an X11 state mask (Shift, Control, Mod1 as Alt).
uint32_t pointerModifiersOf (uint16_t x11State);

// Tells whether a press completes a double click: the same button pressed again within the
// time limit and close to the first press. A double click is not the start of another one.
class DoubleClickDetector
{
public:
	static constexpr uint32_t kMaxIntervalMs = 400;
	static constexpr int kMaxDistance = 4; // window pixels in either direction

	bool press (uint8_t button, uint32_t timeMs, int x, int y);
	void reset () { hasFirst = false; }

private:
	bool hasFirst {false};
	uint8_t firstButton {0};
	uint32_t firstTime {0};
	int firstX {0};
	int firstY {0};
};

} // namespace X11
} // namespace Platform
} // namespace VSTGUI
