// Controls (value, edit gesture, listeners, buttons, displays) and timers.
#include "toolkit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VSTGUI;
using namespace QXTest;

namespace {

TEST (Control, ValueRangeAndDefaults)
{
	CControl control (CRect (0, 0, 10, 10));
	EXPECT_EQ (control.getTag (), -1);
	EXPECT_FLOAT_EQ (control.getValue (), 0.f);
	EXPECT_FLOAT_EQ (control.getDefaultValue (), 0.5f);
	EXPECT_FLOAT_EQ (control.getWheelInc (), 0.1f);
	control.setValue (1.5f);
	EXPECT_FLOAT_EQ (control.getValue (), 1.f);
	control.setValue (NAN);
	EXPECT_FLOAT_EQ (control.getValue (), 1.f);
	control.setMin (-10.f);
	control.setMax (30.f);
	control.setValueNormalized (0.25f);
	EXPECT_FLOAT_EQ (control.getValue (), 0.f);
	EXPECT_FLOAT_EQ (control.getValueNormalized (), 0.25f);
	control.setValueNormalized (-3.f);
	EXPECT_FLOAT_EQ (control.getValue (), -10.f);
}

TEST (Control, EditGestureIsCountedAndReportedOnce)
{
	RecordingListener listener, extra;
	CControl control (CRect (0, 0, 10, 10), &listener, 4);
	control.registerControlListener (&extra);
	control.registerControlListener (&extra);
	control.beginEdit ();
	control.beginEdit ();
	EXPECT_EQ (control.getEditCount (), 2);
	control.valueChanged ();
	control.endEdit ();
	EXPECT_TRUE (control.isEditing ());
	control.endEdit ();
	control.endEdit (); // unbalanced: ignored
	EXPECT_EQ (control.getEditCount (), 0);
	const std::vector<std::string> expected {"begin 4", "value 4", "end 4"};
	EXPECT_EQ (listener.events, expected);
	EXPECT_EQ (extra.events, expected);

	control.unregisterControlListener (&extra);
	control.valueChanged ();
	EXPECT_EQ (extra.events.size (), 3u);
	EXPECT_EQ (listener.events.size (), 4u);
}

TEST (Control, ListenersMayUnregisterThemselvesWhileCalled)
{
	struct SelfRemoving : IControlListener
	{
		int calls {0};
		void valueChanged (CControl* c) override
		{
			++calls;
			c->unregisterControlListener (this);
		}
	};
	SelfRemoving a, b;
	CControl control {CRect ()};
	control.registerControlListener (&a);
	control.registerControlListener (&b);
	control.valueChanged ();
	control.valueChanged ();
	EXPECT_EQ (a.calls, 1);
	EXPECT_EQ (b.calls, 1);
}

TEST (Control, TagChangesAreAnnounced)
{
	struct TagListener : IControlListener
	{
		std::vector<int32_t> seen;
		void valueChanged (CControl*) override {}
		void controlTagWillChange (CControl* c) override { seen.push_back (c->getTag ()); }
		void controlTagDidChange (CControl* c) override { seen.push_back (c->getTag ()); }
	} listener;
	CControl control (CRect (), &listener, 1);
	control.setTag (9);
	control.setTag (9);
	EXPECT_EQ (listener.seen, (std::vector<int32_t> {1, 9}));
}

TEST (OnOffButton, TogglesAsOneEditPerClick)
{
	RecordingListener listener;
	auto frame = new CFrame (CRect (0, 0, 100, 100));
	auto button = new COnOffButton (CRect (10, 10, 50, 30), &listener, 32);
	frame->addView (button);
	EXPECT_EQ (frame->mouseDown (CPoint (20, 20), kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
	EXPECT_FLOAT_EQ (button->getValue (), 1.f);
	EXPECT_TRUE (button->isOn ());
	frame->mouseDown (CPoint (20, 20), kLButton | kDoubleClick);
	EXPECT_FLOAT_EQ (button->getValue (), 0.f);
	EXPECT_EQ (frame->mouseDown (CPoint (20, 20), kRButton), kMouseEventNotHandled);
	EXPECT_EQ (listener.events,
	           (std::vector<std::string> {"begin 32", "value 32", "end 32", "begin 32", "value 32", "end 32"}));
	EXPECT_EQ (listener.values, (std::vector<float> {1.f, 0.f}));

	// Off and on look different.
	auto off = frame->renderToImage ();
	button->setValue (1.f);
	auto on = frame->renderToImage ();
	EXPECT_GT (countDifferentPixels (off, on, CRect (10, 10, 50, 30)), 400);
	EXPECT_EQ (countDifferentPixels (off, on, CRect (0, 0, 100, 100)),
	           countDifferentPixels (off, on, CRect (10, 10, 50, 30)));
	frame->forget ();
}

TEST (OnOffButton, BitmapHoldsBothStates)
{
	// 4 x 8: the top half (off) blue, the bottom half (on) red.
	// Drawn offscreen and read back through PNG, as the description loader reads bitmaps.
	auto pixels = Platform::renderImage (4, 8, 1., [] (Platform::IGraphicsContext& context) {
		context.fillRoundRect (CRect (0, 0, 4, 4), 0., CColor (0, 0, 255));
		context.fillRoundRect (CRect (0, 4, 4, 8), 0., CColor (255, 0, 0));
	});
	const std::string png = std::string (QX_TEST_OUTPUT_DIR) + "/twostates.png";
	ASSERT_TRUE (pixels && pixels->writePNG (png, nullptr));
	std::string error;
	auto bitmap = CBitmap::loadPNG (png, &error);
	ASSERT_TRUE (bitmap) << error;
	EXPECT_EQ (bitmap->getSize (), CPoint (4, 8));

	auto frame = new CFrame (CRect (0, 0, 10, 10));
	auto button = new COnOffButton (CRect (2, 2, 6, 6), nullptr, -1, bitmap);
	frame->addView (button);
	auto image = frame->renderToImage ();
	EXPECT_EQ (pixelAt (image, 3, 3), 0xff0000ffu);
	button->setValue (1.f);
	image = frame->renderToImage ();
	EXPECT_EQ (pixelAt (image, 3, 3), 0xffff0000u);
	frame->forget ();
}

TEST (ParamDisplay, ShowsTheTextOfItsValueFunction)
{
	CParamDisplay display (CRect (0, 0, 60, 20));
	display.setValue (0.25f);
	EXPECT_EQ (display.getDisplayString (), "0.25");
	display.setPrecision (0);
	EXPECT_EQ (display.getDisplayString (), "0");
	display.setValueToStringFunction ([] (float v, std::string& s, CParamDisplay*) {
		s = v > 0.5f ? "On" : "Off";
		return true;
	});
	EXPECT_EQ (display.getDisplayString (), "Off");
	display.setValue (1.f);
	EXPECT_EQ (display.getDisplayString (), "On");
	// A function that declines falls back to the number.
	display.setValueToStringFunction ([] (float, std::string&, CParamDisplay*) { return false; });
	EXPECT_EQ (display.getDisplayString (), "1");
}

TEST (TextLabel, TextChangesRedrawTheLabel)
{
	auto frame = new CFrame (CRect (0, 0, 100, 40));
	auto label = new CTextLabel (CRect (10, 5, 90, 35), "start");
	label->setFontColor (kWhiteCColor);
	label->setBackColor (kBlackCColor);
	frame->addView (label);
	EXPECT_EQ (label->getText (), "start");
	auto before = frame->renderToImage ();
	frame->clearInvalidRect ();
	label->setText ("2.0.2, VST3 x86_64-linux");
	EXPECT_EQ (frame->getInvalidRect (), CRect (10, 5, 90, 35));
	auto after = frame->renderToImage ();
	EXPECT_GT (countDifferentPixels (before, after, CRect (10, 5, 90, 35)), 20);
	frame->clearInvalidRect ();
	label->setText ("2.0.2, VST3 x86_64-linux");
	EXPECT_FALSE (frame->hasInvalidRect ());
	frame->forget ();
}

//------------------------------------------------------------------------------------------------
TEST (Timer, FiresOnTheInstalledLoop)
{
	ManualEventLoop loop;
	TimerEventLoopScope scope (&loop);
	EXPECT_EQ (getTimerEventLoop (), &loop);
	int ticks = 0;
	auto timer = makeOwned<CVSTGUITimer> ([&] (CVSTGUITimer*) { ++ticks; }, 16);
	EXPECT_TRUE (timer->isRunning ());
	loop.advance (15);
	EXPECT_EQ (ticks, 0);
	loop.advance (1);
	EXPECT_EQ (ticks, 1);
	loop.advance (32);
	EXPECT_EQ (ticks, 3);
	EXPECT_TRUE (timer->stop ());
	EXPECT_FALSE (timer->stop ());
	loop.advance (100);
	EXPECT_EQ (ticks, 3);
	EXPECT_TRUE (timer->start ());
	timer->setFireTime (50);
	loop.advance (49);
	EXPECT_EQ (ticks, 3);
	loop.advance (1);
	EXPECT_EQ (ticks, 4);
	timer = nullptr; // released: stopped
	EXPECT_EQ (loop.getNbTimers (), 0u);
}

TEST (Timer, MayReleaseItselfFromItsCallback)
{
	ManualEventLoop loop;
	TimerEventLoopScope scope (&loop);
	SharedPointer<CVSTGUITimer> timer;
	int ticks = 0;
	timer = makeOwned<CVSTGUITimer> (
	    [&] (CVSTGUITimer*) {
		    ++ticks;
		    timer = nullptr;
	    },
	    10);
	loop.advance (100);
	EXPECT_EQ (ticks, 1);
	EXPECT_EQ (loop.getNbTimers (), 0u);
}

TEST (Timer, WithoutALoopItWaitsAndMovesWithTheLoop)
{
	setTimerEventLoop (nullptr);
	int ticks = 0;
	auto timer = makeOwned<CVSTGUITimer> ([&] (CVSTGUITimer*) { ++ticks; }, 10, false);
	EXPECT_FALSE (timer->start ()) << "nothing drives it";
	EXPECT_TRUE (timer->isRunning ());
	ManualEventLoop first, second;
	{
		TimerEventLoopScope scope (&first);
		first.advance (10);
		EXPECT_EQ (ticks, 1);
		setTimerEventLoop (&second);
		EXPECT_EQ (first.getNbTimers (), 0u);
		second.advance (10);
		EXPECT_EQ (ticks, 2);
	}
	EXPECT_EQ (getTimerEventLoop (), nullptr);
	EXPECT_EQ (second.getNbTimers (), 0u);
	timer = nullptr;
}

TEST (Timer, TheLoopFiresInTimeOrder)
{
	ManualEventLoop loop;
	TimerEventLoopScope scope (&loop);
	std::string order;
	auto a = makeOwned<CVSTGUITimer> ([&] (CVSTGUITimer*) { order += "a"; }, 30);
	auto b = makeOwned<CVSTGUITimer> ([&] (CVSTGUITimer*) { order += "b"; }, 20);
	loop.advance (60);
	// 20 b, 30 a, 40 b, then both at 60: the older timer first.
	EXPECT_EQ (order, "babab");
	EXPECT_EQ (loop.now (), 60u);
}

} // namespace
