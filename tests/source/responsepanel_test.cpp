// The editor's response panel on an offscreen editor built from the shipped description: the
// response follows the host's changes, the sliders, the bypass and the processor's rate, once per
// frame however many changes come; the flat button edits every band that is not at 0 dB.
#include "plugeditorfixture.h"

#include "source/plugcatalogue.h"
#include "source/plugresponsecontroller.h"

#include "lib/controls/cbuttons.h"
#include "lib/controls/cslider.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

// Band parameters have ids 1 to 31, as the flat test walks them; 18 is the band read back at 1000
// Hz and 31 is the top band, raised together with 29 and 30 in the rate test.
constexpr ParamID kBand1kHz = 18;
constexpr ParamID kBand20kHz = 31;

// Every test starts from an open editor with exactly one response view; the panel is the
// controller of that view's parent, which reports whether a recomputation waits for the next frame
// and how many have run.
class ResponsePanel : public QXTest::PlugEditorFixture
{
protected:
	void SetUp () override
	{
		ASSERT_NO_FATAL_FAILURE (PlugEditorFixture::SetUp ());
		ASSERT_NO_FATAL_FAILURE (openEditor ());
		std::vector<CResponseView*> views;
		editor->getFrame ()->getChildViewsOfType<CResponseView> (views);
		ASSERT_EQ (views.size (), 1u);
		view = views.front ();
		panel = dynamic_cast<PlugResponseController*> (view->getParentView ()->getController ());
		ASSERT_TRUE (panel);
	}
	// The drawn response at a frequency, between the two points around it.
	double drawnDb (double hz) const
	{
		// The points are sorted by frequency, so lower_bound finds the first at or above hz;
		// between two points the gain is interpolated on a log-frequency scale, e.g. points at 800
		// and 1250 Hz give t = ln 1.25 / ln 1.5625 = 0.5 at 1000 Hz, the midpoint of their gains.
		const auto& points = view->getResponse ();
		auto above = std::lower_bound (points.begin (), points.end (), hz,
		                               [] (const CResponseView::Point& p, double f) { return p.frequencyHz < f; });
		// Outside the drawn range the nearest end point's gain is returned, with no extrapolation.
		if (above == points.begin () || above == points.end ())
			return above == points.end () ? points.back ().gainDb : above->gainDb;
		const auto below = above - 1;
		const double t = std::log (hz / below->frequencyHz) / std::log (above->frequencyHz / below->frequencyHz);
		return below->gainDb + t * (above->gainDb - below->gainDb);
	}
	// Runs the frame timer if one is waiting.
	void nextFrame () { loop.advance (PlugResponseController::kFramePeriodMs); }

	void tellRate (double rate)
	{
		// Sends the controller the message the processor's rate arrives in, a float attribute
		// under the shown ID; the result of notify is not checked.
		IPtr<IMessage> message = owned (new HostMessage);
		message->setMessageID ("QXSampleRate");
		message->getAttributes ()->setFloat ("sampleRate", rate);
		controller->notify (message);
	}

	CResponseView* view {nullptr};
	PlugResponseController* panel {nullptr};
};

TEST_F (ResponsePanel, FollowsHostChangesOncePerFrameAndIdlesWithoutATimer)
{
	EXPECT_NEAR (drawnDb (1000.), 0., 1e-9);
	EXPECT_EQ (view->getNote (), "48 kHz assumed");
	EXPECT_FALSE (panel->isRecomputePending ());
	const int before = panel->getRecomputeCount ();

	// A burst of automation within one frame is one recomputation.
	for (int i = 0; i <= 10; ++i)
		controller->setParamNormalized (kBand1kHz, 0.5 + i * 0.05);
	// Eleven values from 0.5 up to 1.0 land before the frame; only the last, the band's top at +12
	// dB, is expected in the drawing, and nothing changes until the frame runs.
	EXPECT_TRUE (panel->isRecomputePending ());
	EXPECT_NEAR (drawnDb (1000.), 0., 1e-9) << "not before the frame";
	nextFrame ();
	EXPECT_EQ (panel->getRecomputeCount (), before + 1);
	EXPECT_NEAR (drawnDb (1000.), 12., 0.01);
	EXPECT_FALSE (panel->isRecomputePending ());
	// Only the sound display's idle timer, which asks for the sound while the editor is open.
	EXPECT_EQ (loop.getNbTimers (), 1u) << "no frame timer runs while nothing changes";

	controller->setParamNormalized (Catalogue::kLevelId, 0.5); // -12 dB everywhere
	nextFrame ();
	// With the level at -12 dB the band's +12 dB cancels at 1 kHz, while 50 Hz, away from that
	// band, shows the level alone.
	EXPECT_NEAR (drawnDb (1000.), 0., 0.01);
	EXPECT_NEAR (drawnDb (50.), -12., 0.01);
}

TEST_F (ResponsePanel, FollowsASliderDrag)
{
	std::vector<CSlider*> sliders;
	editor->getFrame ()->getChildViewsOfType<CSlider> (sliders);
	auto band = std::find_if (sliders.begin (), sliders.end (),
	                          [] (CSlider* s) { return s->getTag () == int32_t (kBand1kHz); });
	ASSERT_NE (band, sliders.end ());
	// The drag ends 20 pixels above the slider's top so the value is pushed past its end, which
	// the +12 dB expected after the frame shows as the maximum.
	CPoint top ((*band)->getViewSize ().getCenter ().x, (*band)->getViewSize ().top - 20.);
	CPoint middle ((*band)->getViewSize ().getCenter ());
	(*band)->localToFrame (top);
	(*band)->localToFrame (middle);
	editor->getFrame ()->mouseDown (middle, CButtonState (kLButton));
	editor->getFrame ()->mouseMoved (top, CButtonState (kLButton));
	editor->getFrame ()->mouseUp (top, CButtonState (kLButton));
	nextFrame ();
	EXPECT_NEAR (drawnDb (1000.), 12., 0.01);
}

TEST_F (ResponsePanel, BypassDrawsItFlatAndDimmed)
{
	controller->setParamNormalized (kBand1kHz, 1.);
	controller->setParamNormalized (Catalogue::kBypassId, 1.);
	nextFrame ();
	EXPECT_TRUE (view->isDimmed ());
	// Under bypass every point is exactly 0 dB even though band 18 is at its maximum.
	for (const auto& p : view->getResponse ())
		EXPECT_EQ (p.gainDb, 0.) << p.frequencyHz;
	// Switching bypass off brings back the band's +12 dB, so bypass leaves the band's own value
	// untouched.
	controller->setParamNormalized (Catalogue::kBypassId, 0.);
	nextFrame ();
	EXPECT_FALSE (view->isDimmed ());
	EXPECT_NEAR (drawnDb (1000.), 12., 0.01);
}

TEST_F (ResponsePanel, TheProcessorsRateHoldsTheTopBandsFlat)
{
	for (ParamID id = 29; id <= kBand20kHz; ++id) // 12.5, 16 and 20 kHz at +12 dB
		controller->setParamNormalized (id, 1.);
	nextFrame ();
	EXPECT_GT (drawnDb (10000.), 3.);

	// At 22050 Hz half the rate is 11025 Hz, below the 12.5, 16 and 20 kHz bands; once a rate is
	// known the assumed-rate note is cleared.
	tellRate (22050.);
	nextFrame ();
	EXPECT_EQ (view->getNote (), "");
	EXPECT_LE (view->getResponse ().back ().frequencyHz, 11025.) << "drawn up to half the rate";
	EXPECT_NEAR (drawnDb (10000.), 0., 0.05) << "the bands above half the rate are held flat";
}

TEST_F (ResponsePanel, FlatEditsEveryRaisedOrCutBandAndLeavesTheLevel)
{
	// Two bands are moved off 0.5 (0 dB) and the level is moved; the recorded calls are cleared so
	// only the flat button's edits are compared.
	controller->setParamNormalized (3, 0.2);
	controller->setParamNormalized (kBand1kHz, 0.9);
	controller->setParamNormalized (Catalogue::kLevelId, 0.6);
	handler.calls.clear ();

	std::vector<COnOffButton*> buttons;
	editor->getFrame ()->getChildViewsOfType<COnOffButton> (buttons);
	auto flat = std::find_if (buttons.begin (), buttons.end (),
	                          [] (COnOffButton* b) { return b->getTag () == PlugResponseController::kFlatButtonTag; });
	ASSERT_NE (flat, buttons.end ());
	CPoint centre ((*flat)->getViewSize ().getCenter ());
	(*flat)->localToFrame (centre);
	editor->getFrame ()->mouseDown (centre, CButtonState (kLButton));

	// Only the two changed bands get a begin, perform and end each, in ascending id order; bands
	// already at 0.5 produce no gesture.
	const std::vector<std::string> gestures {"begin 3", "perform 3", "end 3", "begin 18", "perform 18", "end 18"};
	EXPECT_EQ (handler.calls, gestures);
	for (ParamID id = 1; id <= 31; ++id)
		EXPECT_EQ (controller->getParamNormalized (id), 0.5) << id;
	EXPECT_DOUBLE_EQ (controller->getParamNormalized (Catalogue::kLevelId), 0.6);
	EXPECT_FALSE ((*flat)->isOn ()) << "the button springs back";
	nextFrame ();
	// Level 0.6 maps to 12 - 48 × 0.4 = -7.2 dB, in line with 0.5 giving -12 dB above; with every
	// band flat that level alone is drawn at 1 kHz.
	EXPECT_NEAR (drawnDb (1000.), 20. * std::log10 (std::pow (10., 0.05 * (12. - 48. * 0.4))), 1e-6);
}

} // namespace
