// Mouse buttons and modifiers, mouse event results.
#pragma once

#include "vstguibase.h"

namespace VSTGUI {

enum CButton : int32_t
{
	kLButton = 1 << 1,
	kMButton = 1 << 2,
	kRButton = 1 << 3,
	kShift = 1 << 4,
	kControl = 1 << 5,
	kAlt = 1 << 6,
	kApple = 1 << 7,
	kButton4 = 1 << 8,
	kButton5 = 1 << 9,
	kDoubleClick = 1 << 10,
};

class CButtonState
{
public:
	constexpr CButtonState (int32_t initialState = 0) : state (initialState) {}

	// Only the button bits.
	int32_t getButtonState () const { return state & (kLButton | kMButton | kRButton | kButton4 | kButton5); }
	// Only the modifier bits (Shift, Control, Alt, Apple).
	int32_t getModifierState () const { return state & (kShift | kControl | kAlt | kApple); }
	// True when the left button and no other is pressed.
	bool isLeftButton () const { return getButtonState () == kLButton; }
	bool isRightButton () const { return getButtonState () == kRButton; }
	bool isDoubleClick () const { return (state & kDoubleClick) != 0; }
	int32_t getState () const { return state; }

	bool operator== (const CButtonState& o) const { return state == o.state; }
	bool operator!= (const CButtonState& o) const { return state != o.state; }
	int32_t operator& (int32_t mask) const { return state & mask; }
	CButtonState& operator|= (int32_t bits)
	{
		state |= bits;
		return *this;
	}
	operator int32_t () const { return state; }

private:
	int32_t state;
};

enum CMouseEventResult : int32_t
{
	kMouseEventNotHandled = 0,
	kMouseEventHandled,
	kMouseEventNotImplemented,
	kMouseDownEventHandledButDontNeedMovedOrUpEvents,
	kMouseMoveEventHandledButDontNeedMoreEvents,
};

enum CMouseWheelAxis : int32_t
{
	kMouseWheelAxisX = 0,
	kMouseWheelAxisY,
};

} // namespace VSTGUI
