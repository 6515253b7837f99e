// The slider's interaction modes: press, move, release and cancel with synthetic events, and the
// ramp driven by a clock that the test advances.
#include "toolkit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VSTGUI;
using namespace QXTest;

namespace {

// Geometry used throughout: a 276 x 20 slider (or 20 x 276 when vertical) at (10, 30) inside a frame,
// handle 20 x 20, no offset, so base = 10 (or 30), travel = 256 (values at whole pixels are exact
// binary fractions), centring reference = base + 9.
constexpr CCoord kLeft = 10, kTop = 30, kLength = 276, kThick = 20, kHandle = 20;

struct SliderRig
{
	ManualEventLoop loop;
	TimerEventLoopScope loopScope {&loop};
	RecordingListener listener;
	CFrame* frame {new CFrame (CRect (0, 0, 400, 400))};
	CSlider* slider {nullptr};
	bool horizontal;
	bool zeroAtFarEnd;

	SliderRig (bool isHorizontal, bool farEnd, CSliderMode mode = CSliderMode::UseGlobal)
	: horizontal (isHorizontal), zeroAtFarEnd (farEnd)
	{
		CRect r = horizontal ? CRect (kLeft, kTop, kLeft + kLength, kTop + kThick)
		                     : CRect (kLeft, kTop, kLeft + kThick, kTop + kLength);
		int32_t style = horizontal ? (CSliderBase::kHorizontal | (farEnd ? CSliderBase::kRight : CSliderBase::kLeft))
		                           : (CSliderBase::kVertical | (farEnd ? CSliderBase::kTop : CSliderBase::kBottom));
		slider = new CSlider (r, &listener, 7, nullptr, nullptr, style);
		slider->setHandleSize (kHandle, kHandle);
		slider->setSliderMode (mode);
		frame->addView (slider);
	}
	~SliderRig () { frame->forget (); }

	// A point at the given coordinate along the axis, in the middle across it.
	CPoint at (CCoord along) const
	{
		return horizontal ? CPoint (along, kTop + kThick / 2) : CPoint (kLeft + kThick / 2, along);
	}
	CCoord base () const { return horizontal ? kLeft : kTop; }
	// The normalised value for which the handle starts at base + offset along the axis.
	float valueAtOffset (double offset) const
	{
		double n = offset / (kLength - kHandle);
		bool against = horizontal ? zeroAtFarEnd : !zeroAtFarEnd;
		return static_cast<float> (against ? 1. - n : n);
	}
	// The value that centres the handle under the pointer at coordinate c.
	float centredValue (CCoord c) const { return valueAtOffset (c - (base () + kHandle / 2 - 1)); }
	CRect handle () const { return slider->calculateHandleRect (slider->getValueNormalized ()); }
	CCoord handleStart () const { return horizontal ? handle ().left : handle ().top; }
	CCoord handleEnd () const { return horizontal ? handle ().right : handle ().bottom; }

	CMouseEventResult down (CCoord along, int32_t mods = 0) { return frame->mouseDown (at (along), kLButton | mods); }
	CMouseEventResult move (CCoord along, int32_t mods = 0) { return frame->mouseMoved (at (along), kLButton | mods); }
	CMouseEventResult up (CCoord along) { return frame->mouseUp (at (along), kLButton); }
};

struct Orientation
{
	bool horizontal;
	bool zeroAtFarEnd;
};
const Orientation kOrientations[] = {{true, false}, {true, true}, {false, false}, {false, true}};

std::string describe (const Orientation& o)
{
	return std::string (o.horizontal ? "horizontal" : "vertical") + (o.zeroAtFarEnd ? ", reversed" : "");
}

//------------------------------------------------------------------------------------------------
TEST (SliderModes, ValuesStringsAndDefaults)
{
	const char* expected[] = {"touch", "relative touch", "free click", "QX free click", "ramp", "use global"};
	ASSERT_EQ (getSliderModeStrings ().size (), 6u);
	for (int i = 0; i < 6; ++i)
	{
		EXPECT_EQ (getSliderModeStrings ()[i], expected[i]);
		EXPECT_STREQ (sliderModeToString (static_cast<CSliderMode> (i)), expected[i]);
		CSliderMode m = CSliderMode::Touch;
		EXPECT_TRUE (sliderModeFromString (expected[i], m));
		EXPECT_EQ (static_cast<int> (m), i);
	}
	CSliderMode m = CSliderMode::Ramp;
	for (const char* wrong : {"qx free click", "QX Free Click", " ramp", "ramp ", "", "Touch"})
	{
		EXPECT_FALSE (sliderModeFromString (wrong, m)) << wrong;
		EXPECT_EQ (m, CSliderMode::Ramp);
	}

	CSlider slider (CRect (0, 0, 100, 20));
	EXPECT_EQ (slider.getSliderMode (), CSliderMode::UseGlobal);
	EXPECT_EQ (CSliderBase::getGlobalMode (), CSliderMode::QXFreeClick);
	EXPECT_EQ (slider.getEffectiveSliderMode (), CSliderMode::QXFreeClick);
	EXPECT_FLOAT_EQ (slider.getWheelInc (), 0.1f);
	EXPECT_FLOAT_EQ (slider.getZoomFactor (), 10.f);
	EXPECT_EQ (slider.getHandleSize (), CPoint (1, 1));
	EXPECT_EQ (CControl::kZoomModifier, kShift);
	EXPECT_EQ (CControl::kDefaultValueModifier, kAlt);
}

TEST (SliderModes, GlobalModeRefusesUseGlobalAndIsLookedUpAtEachPress)
{
	std::string asserted;
	auto previous = setAssertionHandler ([&] (const char*, int, const char* text) { asserted = text; });
	CSliderBase::setGlobalMode (CSliderMode::UseGlobal);
	setAssertionHandler (previous);
	EXPECT_EQ (asserted, "do not set the global mode to use global");
	EXPECT_EQ (CSliderBase::getGlobalMode (), CSliderMode::QXFreeClick);

	SliderRig rig (true, false);
	rig.slider->setValueNormalized (0.f);
	CSliderBase::setGlobalMode (CSliderMode::Touch);
	EXPECT_EQ (rig.down (150), kMouseDownEventHandledButDontNeedMovedOrUpEvents); // touch: beside, nothing
	EXPECT_FLOAT_EQ (rig.slider->getValue (), 0.f);
	CSliderBase::setGlobalMode (CSliderMode::QXFreeClick);
	EXPECT_EQ (rig.down (150), kMouseEventHandled);
	EXPECT_FLOAT_EQ (rig.slider->getValue (), rig.centredValue (150));
	rig.up (150);
}

//------------------------------------------------------------------------------------------------
// Press table: mode x press position x orientation.
enum class Where
{
	OnHandle,  // inside the handle, away from its centre
	Beside,    // away from the handle
	OnFarEdge, // exactly on the handle's right (bottom) edge: counts as beside
};

struct PressCase
{
	CSliderMode mode;
	Where where;
	CMouseEventResult result;
	enum
	{
		Stays,
		Centres,
		Ramps
	} effect;
};

TEST (SliderModes, PressTable)
{
	const PressCase cases[] = {
	    {CSliderMode::Touch, Where::OnHandle, kMouseEventHandled, PressCase::Stays},
	    {CSliderMode::Touch, Where::Beside, kMouseDownEventHandledButDontNeedMovedOrUpEvents, PressCase::Stays},
	    {CSliderMode::Touch, Where::OnFarEdge, kMouseDownEventHandledButDontNeedMovedOrUpEvents, PressCase::Stays},
	    {CSliderMode::RelativeTouch, Where::OnHandle, kMouseEventHandled, PressCase::Stays},
	    {CSliderMode::RelativeTouch, Where::Beside, kMouseEventHandled, PressCase::Stays},
	    {CSliderMode::FreeClick, Where::OnHandle, kMouseEventHandled, PressCase::Centres},
	    {CSliderMode::FreeClick, Where::Beside, kMouseEventHandled, PressCase::Centres},
	    {CSliderMode::QXFreeClick, Where::OnHandle, kMouseEventHandled, PressCase::Stays},
	    {CSliderMode::QXFreeClick, Where::Beside, kMouseEventHandled, PressCase::Centres},
	    {CSliderMode::QXFreeClick, Where::OnFarEdge, kMouseEventHandled, PressCase::Centres},
	    {CSliderMode::UseGlobal, Where::OnHandle, kMouseEventHandled, PressCase::Stays},
	    {CSliderMode::UseGlobal, Where::OnFarEdge, kMouseEventHandled, PressCase::Centres},
	    {CSliderMode::Ramp, Where::OnHandle, kMouseEventHandled, PressCase::Stays},
	    {CSliderMode::Ramp, Where::Beside, kMouseEventHandled, PressCase::Ramps},
	    {CSliderMode::Ramp, Where::OnFarEdge, kMouseEventHandled, PressCase::Ramps},
	};
	for (const Orientation& o : kOrientations)
	{
		for (const PressCase& c : cases)
		{
			SCOPED_TRACE (describe (o) + ", mode " + sliderModeToString (c.mode) + ", where " +
			              std::to_string (static_cast<int> (c.where)));
			SliderRig rig (o.horizontal, o.zeroAtFarEnd, c.mode);
			// The handle starts at offset 64 along the axis: [base + 64, base + 84).
			rig.slider->setValueNormalized (rig.valueAtOffset (64));
			const float before = rig.slider->getValue ();
			ASSERT_EQ (rig.handleStart (), rig.base () + 64);
			CCoord p = c.where == Where::OnHandle ? rig.base () + 68
			           : c.where == Where::Beside ? rig.base () + 200
			                                      : rig.handleEnd ();

			EXPECT_EQ (rig.down (p), c.result);
			const bool editing = c.result == kMouseEventHandled;
			EXPECT_EQ (rig.slider->isEditing (), editing);
			EXPECT_EQ (rig.slider->isRampRunning (), c.effect == PressCase::Ramps);
			if (c.effect == PressCase::Centres)
				EXPECT_FLOAT_EQ (rig.slider->getValue (), rig.centredValue (p));
			else
				EXPECT_FLOAT_EQ (rig.slider->getValue (), before);

			if (editing)
			{
				// Dragging by 30 moves the handle by 30 (as grabbed, or following centred).
				CCoord startBefore = rig.handleStart ();
				if (c.effect != PressCase::Ramps)
				{
					rig.move (p + 30);
					EXPECT_NEAR (rig.handleStart (), startBefore + 30, 1.);
				}
				EXPECT_EQ (rig.up (p + 30), kMouseEventHandled);
				EXPECT_FALSE (rig.slider->isEditing ());
				EXPECT_FALSE (rig.slider->isRampRunning ());
				EXPECT_EQ (rig.listener.count ("begin"), 1u);
				EXPECT_EQ (rig.listener.count ("end"), 1u);
			}
			else
				EXPECT_TRUE (rig.listener.events.empty ());
		}
	}
}

TEST (SliderModes, GrabInPlaceKeepsTheGrabPoint)
{
	for (const Orientation& o : kOrientations)
	{
		SCOPED_TRACE (describe (o));
		SliderRig rig (o.horizontal, o.zeroAtFarEnd);
		// A value whose handle position has a fraction: the press cuts it to whole units only.
		const float v = rig.valueAtOffset (60.6);
		rig.slider->setValueNormalized (v);
		ASSERT_EQ (rig.handleStart (), rig.base () + 60);
		rig.down (rig.base () + 75);
		EXPECT_NEAR (rig.slider->getValue (), v, 1. / 256.);
		EXPECT_FLOAT_EQ (rig.slider->getValue (), rig.valueAtOffset (60));
		for (CCoord d : {-7., 13., -40.})
		{
			rig.move (rig.base () + 75 + d);
			EXPECT_FLOAT_EQ (rig.slider->getValue (), rig.valueAtOffset (60 + d)) << d;
		}
		rig.up (0);
	}
}

TEST (SliderModes, RelativeTouchBesideTheHandleMovesByThePointerWithoutAJump)
{
	SliderRig rig (false, false, CSliderMode::RelativeTouch);
	rig.slider->setValueNormalized (rig.valueAtOffset (64));
	rig.down (kTop + 200);
	rig.move (kTop + 200 - 18);
	EXPECT_FLOAT_EQ (rig.slider->getValue (), rig.valueAtOffset (46));
	rig.up (0);
}

TEST (SliderModes, BesideTheHandleJumpsToCentreAndFollows)
{
	for (const Orientation& o : kOrientations)
	{
		SCOPED_TRACE (describe (o));
		SliderRig rig (o.horizontal, o.zeroAtFarEnd);
		rig.slider->setValueNormalized (rig.valueAtOffset (0));
		rig.down (rig.base () + 120);
		EXPECT_FLOAT_EQ (rig.slider->getValue (), rig.centredValue (rig.base () + 120));
		rig.move (rig.base () + 100);
		EXPECT_FLOAT_EQ (rig.slider->getValue (), rig.centredValue (rig.base () + 100));
		// Past the ends: clamped.
		rig.move (rig.base () - 50);
		EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), rig.valueAtOffset (0) > 0.5f ? 1.f : 0.f);
		rig.up (0);
		EXPECT_EQ (rig.listener.count ("begin"), 1u);
		EXPECT_EQ (rig.listener.count ("value"), 3u);
	}
}

TEST (SliderModes, ShiftAtThePressWaitsForTheFirstMoveThenMovesATenth)
{
	SliderRig rig (true, false);
	rig.slider->setValueNormalized (0.f);
	EXPECT_EQ (rig.down (kLeft + 100, kShift), kMouseEventHandled);
	EXPECT_FLOAT_EQ (rig.slider->getValue (), 0.f);
	EXPECT_TRUE (rig.listener.values.empty ());
	rig.move (kLeft + 100, kShift);
	const float full = rig.centredValue (kLeft + 100);
	EXPECT_NEAR (rig.slider->getValue (), full / 10.f, 1e-6);
	// The reference stays frozen while Shift is held.
	rig.move (kLeft + 118, kShift);
	EXPECT_NEAR (rig.slider->getValue (), rig.centredValue (kLeft + 118) / 10.f, 1e-6);
	// Letting go of Shift: the handle follows the pointer again.
	rig.move (kLeft + 118);
	EXPECT_FLOAT_EQ (rig.slider->getValue (), rig.centredValue (kLeft + 118));
	rig.up (0);
}

TEST (SliderModes, ShiftPressedDuringADragRestartsFineAdjustmentFromTheCurrentValue)
{
	SliderRig rig (true, false, CSliderMode::FreeClick);
	rig.down (kLeft + 50);
	const float at50 = rig.slider->getValue ();
	rig.move (kLeft + 68, kShift); // new state: reference taken at 50 px
	EXPECT_NEAR (rig.slider->getValue (), at50 + (rig.centredValue (kLeft + 68) - at50) / 10.f, 1e-6);
	rig.move (kLeft + 86, kShift);
	EXPECT_NEAR (rig.slider->getValue (), at50 + (rig.centredValue (kLeft + 86) - at50) / 10.f, 1e-6);
	rig.up (0);
}

TEST (SliderModes, AltClickResetsToTheDefaultAsOneWholeEdit)
{
	for (CSliderMode mode : {CSliderMode::QXFreeClick, CSliderMode::FreeClick, CSliderMode::Touch, CSliderMode::Ramp})
	{
		SCOPED_TRACE (sliderModeToString (mode));
		SliderRig rig (false, false, mode);
		rig.slider->setDefaultValue (0.125f);
		rig.slider->setValueNormalized (rig.valueAtOffset (64));
		// On the handle (touch needs it); for the others beside it too.
		CCoord p = mode == CSliderMode::Touch ? kTop + 70 : kTop + 200;
		EXPECT_EQ (rig.down (p, kAlt), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
		EXPECT_FLOAT_EQ (rig.slider->getValue (), 0.125f);
		EXPECT_EQ (rig.listener.events, (std::vector<std::string> {"begin 7", "value 7", "end 7"}));
		EXPECT_FALSE (rig.slider->isEditing ());
		EXPECT_FALSE (rig.slider->isRampRunning ());
		EXPECT_FALSE (rig.frame->isMouseGestureActive ());
		// Already at the default: nothing to report.
		rig.listener.events.clear ();
		rig.down (p, kAlt);
		EXPECT_TRUE (rig.listener.events.empty ());
	}
	// Relative touch resets only on the handle; Alt with another modifier is no reset.
	SliderRig rig (true, false, CSliderMode::RelativeTouch);
	rig.slider->setDefaultValue (0.125f);
	rig.slider->setValueNormalized (rig.valueAtOffset (64));
	rig.down (kLeft + 200, kAlt);
	EXPECT_NE (rig.slider->getValue (), 0.125f);
	rig.up (0);
	rig.down (kLeft + 70, kAlt | kControl);
	EXPECT_NE (rig.slider->getValue (), 0.125f);
	rig.up (0);
	rig.down (kLeft + 70, kAlt);
	EXPECT_FLOAT_EQ (rig.slider->getValue (), 0.125f);
}

TEST (SliderModes, DoubleClickIsTwoPresses)
{
	SliderRig rig (true, false);
	rig.slider->setValueNormalized (rig.valueAtOffset (0));
	rig.down (kLeft + 120);
	rig.up (kLeft + 120);
	const float afterFirst = rig.slider->getValue ();
	EXPECT_FLOAT_EQ (afterFirst, rig.centredValue (kLeft + 120));
	// The second press lands on the handle now: grabbed in place, no reset to the default.
	EXPECT_EQ (rig.frame->mouseDown (rig.at (kLeft + 120), kLButton | kDoubleClick), kMouseEventHandled);
	EXPECT_FLOAT_EQ (rig.slider->getValue (), afterFirst);
	rig.move (kLeft + 130);
	EXPECT_FLOAT_EQ (rig.slider->getValue (), rig.centredValue (kLeft + 130));
	rig.up (kLeft + 130);
	EXPECT_EQ (rig.listener.count ("begin"), 2u);
	EXPECT_EQ (rig.listener.count ("end"), 2u);
	// Alt on the double click resets.
	rig.frame->mouseDown (rig.at (kLeft + 10), kLButton | kAlt | kDoubleClick);
	EXPECT_FLOAT_EQ (rig.slider->getValue (), rig.slider->getDefaultValue ());
}

TEST (SliderModes, OtherButtonsAndMovesWithoutAGesture)
{
	SliderRig rig (true, false);
	CPoint p = rig.at (kLeft + 100);
	EXPECT_EQ (rig.slider->onMouseDown (p, kRButton), kMouseEventNotHandled);
	EXPECT_EQ (rig.slider->onMouseMoved (p, kLButton), kMouseEventNotHandled);
	EXPECT_EQ (rig.slider->onMouseUp (p, kLButton), kMouseEventHandled);
	EXPECT_EQ (rig.slider->onMouseCancel (), kMouseEventHandled);
	EXPECT_TRUE (rig.listener.events.empty ());
	// During a gesture a move with another button held as well is not taken.
	rig.down (kLeft + 100);
	const float v = rig.slider->getValue ();
	EXPECT_EQ (rig.slider->onMouseMoved (p = rig.at (kLeft + 150), kLButton | kRButton), kMouseEventNotHandled);
	EXPECT_FLOAT_EQ (rig.slider->getValue (), v);
}

TEST (SliderModes, CancelRestoresThePressValue)
{
	SliderRig rig (false, true, CSliderMode::FreeClick);
	rig.slider->setValueNormalized (0.3f);
	rig.down (kTop + 150);
	rig.move (kTop + 20);
	ASSERT_NE (rig.slider->getValueNormalized (), 0.3f);
	EXPECT_EQ (rig.frame->mouseCancel (), kMouseEventHandled);
	EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), 0.3f);
	EXPECT_EQ (rig.listener.events.back (), "end 7");
	EXPECT_EQ (rig.listener.values.back (), 0.3f);
	EXPECT_FALSE (rig.slider->isEditing ());
}

TEST (SliderModes, APressClosesTheWheelGesture)
{
	SliderRig rig (true, false);
	rig.slider->setValueNormalized (0.5f);
	EXPECT_TRUE (rig.frame->mouseWheel (rig.at (kLeft + 5), 1.f, 0));
	EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), 0.6f);
	EXPECT_TRUE (rig.frame->mouseWheel (rig.at (kLeft + 5), -1.f, kShift));
	EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), 0.59f);
	EXPECT_EQ (rig.slider->getEditCount (), 1);
	rig.down (kLeft + 100);
	EXPECT_EQ (rig.listener.events[0], "begin 7");
	EXPECT_EQ (rig.listener.count ("end"), 1u);
	EXPECT_EQ (rig.slider->getEditCount (), 1); // only the drag's gesture is open
	rig.up (0);
	EXPECT_EQ (rig.slider->getEditCount (), 0);
	// Left alone, a wheel gesture ends by itself half a second after its last step.
	rig.frame->mouseWheel (rig.at (kLeft + 5), 1.f, 0);
	rig.loop.advance (499);
	EXPECT_TRUE (rig.slider->isEditing ());
	rig.loop.advance (1);
	EXPECT_FALSE (rig.slider->isEditing ());
}

TEST (SliderModes, KeysAndTheWheelMoveTheHandleTheWayADragDoes)
{
	// Up, Right and a wheel step away from the user move the handle up or right, whichever end the
	// zero lies at; with Shift a tenth as far.
	for (const Orientation& o : kOrientations)
	{
		SCOPED_TRACE (describe (o));
		SliderRig rig (o.horizontal, o.zeroAtFarEnd);
		const float towardsFarEnd = o.zeroAtFarEnd ? -1.f : 1.f;
		rig.slider->setValueNormalized (0.5f);
		rig.down (rig.handleStart () + 2); // a click gives the slider the keyboard focus
		rig.up (rig.handleStart () + 2);
		ASSERT_EQ (rig.frame->getFocusView (), rig.slider);
		const float start = rig.slider->getValueNormalized ();

		VstKeyCode up {0, VKEY_UP, 0};
		EXPECT_EQ (rig.frame->keyDown (up), 1);
		EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), start + 0.1f * towardsFarEnd);
		VstKeyCode fineLeft {0, VKEY_LEFT, MODIFIER_SHIFT};
		EXPECT_EQ (rig.frame->keyDown (fineLeft), 1);
		EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), start + 0.09f * towardsFarEnd);
		EXPECT_EQ (rig.slider->getEditCount (), 0) << "each key is a whole gesture";

		rig.slider->setValueNormalized (0.5f);
		rig.frame->mouseWheel (rig.at (rig.handleStart () + 2), 1.f, 0);
		EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), 0.5f + 0.1f * towardsFarEnd);
	}
}

TEST (SliderModes, KeysAtTheEndOfTheRangeAreTakenButEditNothing)
{
	SliderRig rig (false, false);
	rig.down (kTop + 5);
	rig.up (kTop + 5);
	rig.slider->setValueNormalized (1.f);
	rig.listener.events.clear ();
	VstKeyCode up {0, VKEY_UP, 0};
	EXPECT_EQ (rig.frame->keyDown (up), 1);
	EXPECT_TRUE (rig.listener.events.empty ());
	VstKeyCode character {'x', VKEY_NONE, 0};
	EXPECT_EQ (rig.frame->keyDown (character), -1);

	// Once the slider leaves the tree, keys go nowhere.
	rig.frame->removeView (rig.slider);
	rig.slider = nullptr;
	EXPECT_EQ (rig.frame->getFocusView (), nullptr);
	EXPECT_EQ (rig.frame->keyDown (up), -1);
}

//------------------------------------------------------------------------------------------------
// The ramp

TEST (SliderRamp, TravelsAtAConstantStepAndLandsCentredUnderThePointer)
{
	for (const Orientation& o : kOrientations)
	{
		SCOPED_TRACE (describe (o));
		SliderRig rig (o.horizontal, o.zeroAtFarEnd, CSliderMode::Ramp);
		rig.slider->setValueNormalized (rig.valueAtOffset (0));
		const float start = rig.slider->getValueNormalized ();
		const CCoord p = rig.base () + 150;
		const float target = rig.centredValue (p);
		const float direction = target > start ? 1.f : -1.f;
		ASSERT_EQ (rig.down (p), kMouseEventHandled);
		EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), start) << "nothing moves at the press";
		rig.loop.advance (15);
		EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), start) << "first tick 16 ms after the press";
		rig.loop.advance (1);
		EXPECT_NEAR (rig.slider->getValueNormalized (), start + direction * 0.01f, 1e-6);
		rig.loop.advance (16 * 9);
		EXPECT_NEAR (rig.slider->getValueNormalized (), start + direction * 0.1f, 1e-5);
		// It arrives: exactly the centring value, and the timer is gone.
		int ticks = 10;
		while (rig.slider->isRampRunning () && ticks < 200)
		{
			rig.loop.advance (16);
			++ticks;
		}
		EXPECT_EQ (ticks, static_cast<int> (std::ceil (std::fabs (target - start) / 0.01f - 1e-4)));
		EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), target);
		EXPECT_EQ (rig.loop.getNbTimers (), 0u);
		// From then on the handle follows the pointer centred.
		rig.move (p - 40);
		EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), rig.centredValue (p - 40));
		rig.up (p - 40);
		EXPECT_EQ (rig.listener.count ("begin"), 1u) << "the whole ramp is one gesture";
		EXPECT_EQ (rig.listener.count ("end"), 1u);
	}
}

TEST (SliderRamp, ReversesWhenThePointerCrossesTheHandle)
{
	SliderRig rig (true, false, CSliderMode::Ramp);
	rig.slider->setValueNormalized (0.5f); // handle [138, 158)
	rig.down (kLeft + 170);
	rig.loop.advance (16 * 5);
	EXPECT_NEAR (rig.slider->getValueNormalized (), 0.55f, 1e-6);
	// Moves only record the pointer while ramping.
	rig.move (kLeft + 20);
	EXPECT_NEAR (rig.slider->getValueNormalized (), 0.55f, 1e-6);
	rig.loop.advance (16);
	EXPECT_NEAR (rig.slider->getValueNormalized (), 0.54f, 1e-6);
	rig.loop.advance (16 * 3);
	EXPECT_NEAR (rig.slider->getValueNormalized (), 0.51f, 1e-6);
	rig.up (kLeft + 20);
}

TEST (SliderRamp, ReleaseHalfwayKeepsTheValueAndCancelRestoresIt)
{
	{
		SliderRig rig (false, false, CSliderMode::Ramp);
		rig.slider->setValueNormalized (0.f);
		rig.down (kTop + 10);
		rig.loop.advance (16 * 40);
		const float halfway = rig.slider->getValueNormalized ();
		EXPECT_NEAR (halfway, 0.4f, 1e-5);
		rig.up (kTop + 10);
		EXPECT_FALSE (rig.slider->isRampRunning ());
		EXPECT_EQ (rig.loop.getNbTimers (), 0u);
		rig.loop.advance (16 * 10);
		EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), halfway);
	}
	{
		SliderRig rig (false, false, CSliderMode::Ramp);
		rig.slider->setValueNormalized (0.f);
		rig.down (kTop + 10);
		rig.loop.advance (16 * 40);
		EXPECT_EQ (rig.frame->mouseCancel (), kMouseEventHandled);
		EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), 0.f);
		EXPECT_EQ (rig.loop.getNbTimers (), 0u);
		EXPECT_EQ (rig.listener.events.back (), "end 7");
		EXPECT_EQ (rig.listener.count ("begin"), 1u);
	}
}

TEST (SliderRamp, StepFollowsTheWheelIncrementAndStopsAtTheEnds)
{
	SliderRig rig (true, false, CSliderMode::Ramp);
	rig.slider->setWheelInc (0.5f);
	rig.slider->setValueNormalized (0.f);
	rig.down (kLeft + 250);
	rig.move (kLeft + 400); // beyond reach: the centred value would be above 1
	rig.loop.advance (16);
	EXPECT_NEAR (rig.slider->getValueNormalized (), 0.05f, 1e-6);
	rig.loop.advance (16 * 40);
	EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), 1.f);
	EXPECT_TRUE (rig.slider->isRampRunning ()) << "waits at the end until the pointer comes back";
	const size_t changes = rig.listener.count ("value");
	rig.loop.advance (16 * 5);
	EXPECT_EQ (rig.listener.count ("value"), changes);
	rig.up (0);

	SliderRig still (true, false, CSliderMode::Ramp);
	still.slider->setWheelInc (0.f);
	still.slider->setValueNormalized (0.f);
	still.down (kLeft + 150);
	still.loop.advance (16 * 50);
	EXPECT_FLOAT_EQ (still.slider->getValueNormalized (), 0.f);
	EXPECT_TRUE (still.slider->isRampRunning ());
}

TEST (SliderRamp, TimerGoesWithTheSlider)
{
	SliderRig rig (true, false, CSliderMode::Ramp);
	rig.slider->setValueNormalized (0.f);
	rig.down (kLeft + 150);
	ASSERT_EQ (rig.loop.getNbTimers (), 1u);
	rig.frame->removeView (rig.slider);
	EXPECT_EQ (rig.loop.getNbTimers (), 0u);
	rig.loop.advance (100); // nothing left to fire
}

TEST (SliderRamp, WithoutAnEventLoopTheRampWaits)
{
	SliderRig rig (true, false, CSliderMode::Ramp);
	setTimerEventLoop (nullptr);
	rig.slider->setValueNormalized (0.f);
	rig.down (kLeft + 150);
	EXPECT_TRUE (rig.slider->isRampRunning ());
	EXPECT_FLOAT_EQ (rig.slider->getValueNormalized (), 0.f);
	// Installing a loop later picks the running timer up.
	setTimerEventLoop (&rig.loop);
	rig.loop.advance (16);
	EXPECT_NEAR (rig.slider->getValueNormalized (), 0.01f, 1e-6);
	rig.up (0);
}

} // namespace
