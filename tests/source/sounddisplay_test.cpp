// The editor's sound display on an offscreen editor built from the shipped description, fed by
// hand with sound blocks as the controller hands them on: when it listens and keeps a timer, how
// the timer goes from frames to idle and back, what it redraws, the analyser's choices and the
// clip lights.
#include "source/plugcontroller.h"
#include "source/plugresponsecontroller.h"
#include "source/plugsounddisplay.h"

#include "lib/cmeterview.h"
#include "lib/controls/csegmentbutton.h"
#include "lib/cresponseview.h"
#include "lib/manualeventloop.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "vst3/vst3editor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

// Stamped on every fed block and used to size each period's sound: at 48 kHz a period of ms
// milliseconds is 48 × ms frames, e.g. 960 frames for 20 ms.
constexpr double kRate = 48000.;

// Serves as the frame's platform window and records each invalidated area as a left, top, right,
// bottom rectangle, so tests can see what is redrawn; every other call does nothing.
struct RecordingWindow : Platform::IWindow
{
	std::vector<CRect> invalidated;
	void invalidate (double x, double y, double w, double h) override { invalidated.emplace_back (x, y, x + w, y + h); }
	void setSize (int, int) override {}
	void setContentScale (double) override {}
	uint32_t nativeHandle () const override { return 0; }
	void flushPaint () override {}
};

class SoundDisplay : public testing::Test
{
protected:
	void SetUp () override
	{
		controller = owned (new PlugController);
		ASSERT_EQ (controller->initialize (&hostApplication), kResultOk);
		// Before any editor exists the display keeps no timer and does not listen.
		EXPECT_EQ (controller->getSoundDisplay ().getTimerPeriod (), 0u) << "no editor, no timer";
		EXPECT_FALSE (controller->getSoundDisplay ().isListening ());
		open ();
	}
	void TearDown () override
	{
		// A RecordingWindow attached by a test lives on that test's stack, so the frame is
		// detached from any window before the editor is released; the controller is terminated
		// last.
		if (editor && editor->getFrame ())
			editor->getFrame ()->setPlatformWindow (nullptr);
		editor = nullptr;
		controller->terminate ();
	}
	void open ()
	{
		editor = owned (controller->createEditor (QX_RESOURCE_DIR "/plug.uidesc"));
		ASSERT_TRUE (editor && editor->createFrame ());
		std::vector<CResponseView*> responses;
		editor->getFrame ()->getChildViewsOfType<CResponseView> (responses);
		std::vector<CMeterView*> meterViews;
		editor->getFrame ()->getChildViewsOfType<CMeterView> (meterViews);
		ASSERT_EQ (responses.size (), 1u);
		ASSERT_EQ (meterViews.size (), 1u);
		response = responses.front ();
		meters = meterViews.front ();
		std::vector<CSegmentButton*> segments;
		editor->getFrame ()->getChildViewsOfType<CSegmentButton> (segments);
		// Any segment button without the analyser tag is taken as the speed button.
		for (CSegmentButton* s : segments)
			(s->getTag () == PlugResponseController::kAnalyserTag ? analyser : speed) = s;
		ASSERT_TRUE (analyser && speed);
	}
	PlugSoundDisplay& display () { return controller->getSoundDisplay (); }

	// A block of a sine (amplitude 0: silence) on every channel, as a reply hands it on.
	void feed (double amplitude, int frames, double hz = 1000.)
	{
		// The sine's phase runs from `next`, so successive blocks join without a jump; all four
		// channels point at the same samples, which live only for the onSound call.
		std::vector<float> samples (static_cast<size_t> (frames));
		for (int i = 0; i < frames; ++i)
			samples[static_cast<size_t> (i)] =
			    static_cast<float> (amplitude * std::sin (2. * 3.14159265358979 * hz * double (next + i) / kRate));
		QXSoundBlock block;
		block.sampleRate = kRate;
		block.firstFrame = static_cast<uint64_t> (next);
		block.frames = frames;
		block.input[0] = block.input[1] = block.output[0] = block.output[1] = samples.data ();
		next += frames;
		display ().onSound (block);
	}
	// One period of the timer with that period's sound arriving first.
	void period (double amplitude)
	{
		// The sound for a period is fed before the timer runs, so each tick has exactly one
		// period's frames waiting.
		const uint32_t ms = display ().getTimerPeriod ();
		feed (amplitude, static_cast<int> (kRate * ms / 1000.));
		loop.advance (ms);
	}

	HostApplication hostApplication;
	ManualEventLoop loop;
	// Installs the manual loop for the fixture's life, so timers fire only inside loop.advance; it
	// is declared after `loop` because it takes loop's address when constructed.
	TimerEventLoopScope loopScope {&loop};
	IPtr<PlugController> controller;
	IPtr<VST3Editor> editor;
	CResponseView* response {nullptr};
	CMeterView* meters {nullptr};
	CSegmentButton* analyser {nullptr};
	CSegmentButton* speed {nullptr};
	// Absolute frame index of the next sample feed writes, stored as each block's firstFrame.
	int64_t next {0};
};

TEST_F (SoundDisplay, ListensWithATimerOnlyWhileTheEditorIsOpen)
{
	EXPECT_TRUE (display ().isListening ());
	EXPECT_EQ (display ().getTimerPeriod (), PlugSoundDisplay::kIdlePeriodMs);
	// Releasing the editor alone must stop the listening and remove every timer.
	editor = nullptr;
	EXPECT_FALSE (display ().isListening ());
	EXPECT_EQ (display ().getTimerPeriod (), 0u);
	EXPECT_EQ (loop.getNbTimers (), 0u) << "nothing left running";
	open ();
	EXPECT_TRUE (display ().isListening ());
}

TEST_F (SoundDisplay, FramesWhileSoundArrivesAndUntilEverythingFellThenIdleAgain)
{
	// Silence keeps it idle: nothing moves, nothing is drawn.
	RecordingWindow window;
	// From here on invalidations reach the recording window; those caused by attaching it are
	// cleared.
	editor->getFrame ()->setPlatformWindow (&window);
	window.invalidated.clear ();
	for (int i = 0; i < 20; ++i)
		period (0.);
	EXPECT_EQ (display ().getTimerPeriod (), PlugSoundDisplay::kIdlePeriodMs);
	EXPECT_TRUE (window.invalidated.empty ());

	// A single period of sound is enough to switch from the idle period to frames.
	period (0.5);
	EXPECT_EQ (display ().getTimerPeriod (), PlugSoundDisplay::kFramePeriodMs) << "sound starts the frames";
	for (int i = 0; i < 60; ++i)
		period (0.5);
	EXPECT_EQ (display ().getTimerPeriod (), PlugSoundDisplay::kFramePeriodMs);
	// A sine of amplitude 0.5 peaks at 20·log10(0.5) ≈ -6.02 dB, which bar 0's hold shows.
	EXPECT_NEAR (meters->getBar (0).holdDb, 20. * std::log10 (0.5), 0.01);
	EXPECT_GT (response->getSpectrum ().size (), 100u);

	// While it moves, only the response view and the meters are redrawn.
	window.invalidated.clear ();
	for (int i = 0; i < 10; ++i)
		period (0.5);
	ASSERT_FALSE (window.invalidated.empty ());
	// Moves the view's rectangle into frame coordinates through its top-left corner and checks
	// that the invalidated rectangle lies wholly inside it.
	auto inside = [] (const CRect& inner, CView* view) {
		CRect outer = view->getViewSize ();
		CPoint origin = outer.getTopLeft ();
		view->localToFrame (origin);
		outer.moveTo (origin.x, origin.y);
		return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
		       inner.bottom <= outer.bottom;
	};
	for (const CRect& r : window.invalidated)
		EXPECT_TRUE (inside (r, response) || inside (r, meters))
		    << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;

	// Silence: the meters and the spectrum fall below their scales, then the frames stop.
	int frames = 0;
	// The 5000-frame bound keeps a display that never goes idle from looping forever; the count is
	// reported if it fails.
	while (display ().getTimerPeriod () == PlugSoundDisplay::kFramePeriodMs && frames < 5000)
	{
		period (0.);
		++frames;
	}
	EXPECT_EQ (display ().getTimerPeriod (), PlugSoundDisplay::kIdlePeriodMs) << "after " << frames << " frames";
	// Four bars: input left and right, then output left and right, as the clip test's lights show.
	for (int bar = 0; bar < 4; ++bar)
		EXPECT_LE (std::max (meters->getBar (bar).levelDb, meters->getBar (bar).holdDb), meters->getBottomDb ());
	for (const auto& point : response->getSpectrum ())
		ASSERT_LE (point.gainDb, response->getSpectrumBottom ());
	window.invalidated.clear ();
	for (int i = 0; i < 20; ++i)
		period (0.);
	EXPECT_TRUE (window.invalidated.empty ()) << "idle again: nothing drawn";

	// No sound at all (the host stopped processing): the same, the spectrum decays by itself.
	period (0.5);
	period (0.5);
	frames = 0;
	while (display ().getTimerPeriod () == PlugSoundDisplay::kFramePeriodMs && frames < 5000)
	{
		loop.advance (PlugSoundDisplay::kFramePeriodMs);
		++frames;
	}
	EXPECT_EQ (display ().getTimerPeriod (), PlugSoundDisplay::kIdlePeriodMs) << "after " << frames << " frames";
}

TEST_F (SoundDisplay, TheChoicesSetWhatIsDrawnAndTravelInTheControllersState)
{
	// With output alone selected there is one spectrum and no second trace.
	EXPECT_EQ (analyser->getSelectedSegment (), 1) << "output by default";
	EXPECT_EQ (speed->getSelectedSegment (), 0) << "slow by default";
	for (int i = 0; i < 40; ++i)
		period (0.5);
	EXPECT_FALSE (response->getSpectrum ().empty ());
	EXPECT_TRUE (response->getSecondSpectrum ().empty ());

	// A mouse-down at a segment's centre, in frame coordinates, selects that segment.
	auto click = [this] (CSegmentButton* button, int segment) {
		CPoint where = button->getSegmentRect (segment).getCenter ();
		button->localToFrame (where);
		editor->getFrame ()->mouseDown (where, kLButton);
	};
	click (analyser, 2);
	// The choice reaches the controller's editor settings at once.
	EXPECT_EQ (controller->getEditorSettings ().analyser, PlugEditorSettings::Analyser::inputAndOutput);
	for (int i = 0; i < 40; ++i)
		period (0.5);
	EXPECT_FALSE (response->getSecondSpectrum ().empty ()) << "the input as a second trace";
	click (speed, 1);
	EXPECT_EQ (controller->getEditorSettings ().speed, PlugEditorSettings::Speed::fast);
	// Segment 0 turns the analyser off: both spectra are emptied, while the meters keep the -6.02
	// dB hold of the last sine.
	click (analyser, 0);
	EXPECT_TRUE (response->getSpectrum ().empty ());
	EXPECT_TRUE (response->getSecondSpectrum ().empty ());
	EXPECT_NEAR (meters->getBar (2).holdDb, 20. * std::log10 (0.5), 0.01) << "the meters stay on";

	// A project's settings reach the open editor's buttons.
	controller->setEditorSettings ({PlugEditorSettings::Analyser::output, PlugEditorSettings::Speed::slow});
	EXPECT_EQ (analyser->getSelectedSegment (), 1);
	EXPECT_EQ (speed->getSelectedSegment (), 0);
}

TEST_F (SoundDisplay, AFullScaleSampleLightsTheClipUntilItIsClicked)
{
	// A quiet sine first, then a hand-built block in which only sample 100 reaches 1.0, on both
	// inputs and the right output; the left output stays at 0.25 throughout.
	feed (0.1, 480);
	std::vector<float> block (480, 0.f);
	block[100] = 1.f;
	QXSoundBlock sound;
	sound.sampleRate = kRate;
	sound.frames = 480;
	sound.input[0] = sound.input[1] = sound.output[1] = block.data ();
	std::vector<float> quiet (480, 0.25f);
	sound.output[0] = quiet.data ();
	display ().onSound (sound);
	// One timer tick takes the hand-built block onto the meters.
	loop.advance (display ().getTimerPeriod ());
	EXPECT_TRUE (meters->getBar (0).clipped);
	EXPECT_TRUE (meters->getBar (1).clipped);
	EXPECT_FALSE (meters->getBar (2).clipped) << "0.25 is no clip";
	EXPECT_TRUE (meters->getBar (3).clipped);
	// Four hundred silent periods leave the lights on; only a click puts them out.
	for (int i = 0; i < 400; ++i)
		period (0.);
	EXPECT_TRUE (meters->getBar (0).clipped) << "lit long after";

	// Clicking bar 1's clip light clears that light alone.
	CPoint where = meters->getClipRect (1).getCenter ();
	meters->localToFrame (where);
	editor->getFrame ()->mouseDown (where, kLButton);
	EXPECT_TRUE (meters->getBar (0).clipped);
	EXPECT_FALSE (meters->getBar (1).clipped);
	// The labels between the groups put out every light.
	CPoint labels ((meters->getBarRect (1).right + meters->getBarRect (2).left) / 2.,
	               meters->getBarRect (0).getCenter ().y);
	// The point halfway between bar 1's right edge and bar 2's left edge, at the bars' height.
	meters->localToFrame (labels);
	editor->getFrame ()->mouseDown (labels, kLButton);
	for (int bar = 0; bar < 4; ++bar)
		EXPECT_FALSE (meters->getBar (bar).clipped);
}

} // namespace
