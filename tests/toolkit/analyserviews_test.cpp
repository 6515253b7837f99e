// The analyser's views: the meters (bars, clip lights, clicks, what they redraw), the segment
// button (a click selects a segment as one edit) and the spectra behind the response curve on
// their own dBFS axis.
#include "toolkit_test_support.h"

#include "lib/cmeterview.h"
#include "lib/controls/csegmentbutton.h"
#include "lib/cresponseview.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VSTGUI;
using namespace QXTest;

namespace {

TEST (MeterView, ABarRedrawsOnlyItsColumnAndOnlyWhenItChanged)
{
	auto frame = new CFrame (CRect (0, 0, 100, 300));
	auto meters = new CMeterView (CRect (20, 10, 60, 260));
	frame->addView (meters);
	ASSERT_EQ (meters->getBarCount (), 4) << "two groups, IN and OUT, of two bars";
	frame->clearInvalidRect ();
	const CMeterView::Bar bar {-12., -6., false};
	meters->setBar (2, bar);
	const CRect column = frame->getInvalidRect ();
	EXPECT_TRUE (column.rectOverlap (meters->getBarRect (2)));
	EXPECT_LE (column.getWidth (), 10.) << "one bar's column, not the view";
	EXPECT_FALSE (column.rectOverlap (meters->getBarRect (1)));
	EXPECT_FALSE (column.rectOverlap (meters->getBarRect (3)));
	frame->clearInvalidRect ();
	meters->setBar (2, bar);
	EXPECT_FALSE (frame->hasInvalidRect ()) << "the same values again";

	// Bars run from the bottom (floor) to the top (0 dBFS); the clip light sits above the bar.
	EXPECT_DOUBLE_EQ (meters->levelToY (0.), meters->getBarRect (0).top);
	EXPECT_DOUBLE_EQ (meters->levelToY (-60.), meters->getBarRect (0).bottom);
	EXPECT_DOUBLE_EQ (meters->levelToY (-120.), meters->getBarRect (0).bottom);
	EXPECT_LE (meters->getClipRect (0).bottom, meters->getBarRect (0).top);
	frame->forget ();
}

// The frame paints what became invalid over what it painted before: a meter repainted only where
// its bars changed looks exactly as one drawn whole with the new values.
TEST (MeterView, RepaintingOnlyWhatChangedLooksAsDrawingItWhole)
{
	using Bar = CMeterView::Bar;
	struct Change
	{
		const char* what;
		Bar before, after;
	};
	const Change changes[] = {
	    {"a level falls", {-3., -3., false}, {-20., -3., false}},
	    {"a level rises into the hot part", {-40., -30., false}, {-2., -2., false}},
	    {"the hold falls from the top", {0., 0., false}, {-30., -12., false}},
	    {"the clip light goes out", {0., 0., true}, {-10., -1., false}},
	    {"the clip light comes on", {-10., -1., false}, {0., 0., true}},
	};
	auto frame = new CFrame (CRect (0, 0, 100, 300));
	frame->setBackgroundColor (CColor (29, 34, 42, 255)); // as an editor's panel
	auto meters = new CMeterView (CRect (20, 10, 64, 258));
	meters->setLabelWidth (18.);
	frame->addView (meters);
	for (bool atOnce : {false, true})
		for (const Change& change : changes)
			for (int bar = 0; bar < meters->getBarCount (); ++bar)
			{
				// The bar changes alone, or with its neighbour in the group (bar ^ 1) by setBars.
				auto setAll = [&] (const Bar& value) {
					std::vector<Bar> all;
					for (int i = 0; i < meters->getBarCount (); ++i)
						all.push_back (i == bar                   ? value
						               : i == (bar ^ 1) && atOnce ? Bar {value.levelDb - 1., -1., false}
						                                          : Bar {-6. - i, -3. - i, i == 3});
					if (atOnce)
						meters->setBars (all);
					else
						for (int i = 0; i < meters->getBarCount (); ++i)
							meters->setBar (i, all[static_cast<size_t> (i)]);
				};
				setAll (change.before);
				std::string error;
				auto repainted = Platform::renderImage (
				    100, 300, 1.,
				    [&] (Platform::IGraphicsContext& context) {
					    frame->paint (context, CRect (0, 0, 100, 300));
					    frame->clearInvalidRect ();
					    setAll (change.after);
					    frame->paint (context, frame->getInvalidRect ());
				    },
				    &error);
				ASSERT_TRUE (repainted) << error;
				auto whole = frame->renderToImage ();
				EXPECT_EQ (countDifferentPixels (repainted, whole, CRect (0, 0, 100, 300)), 0)
				    << change.what << ", bar " << bar << (atOnce ? ", with its neighbour" : "");
			}
	frame->forget ();
}

TEST (MeterView, ClicksReportTheBarOrAllAndTheLightShows)
{
	auto frame = new CFrame (CRect (0, 0, 100, 300));
	auto meters = new CMeterView (CRect (20, 10, 60, 260));
	frame->addView (meters);
	std::vector<int> clicked;
	meters->setClipClickHandler ([&clicked] (int bar) { clicked.push_back (bar); });
	for (int bar = 0; bar < 4; ++bar)
	{
		frame->mouseDown (meters->getClipRect (bar).getCenter (), kLButton);
		frame->mouseDown (meters->getBarRect (bar).getCenter (), kLButton);
	}
	const CRect labels (meters->getBarRect (1).right + 2., 100., meters->getBarRect (2).left - 2., 110.);
	frame->mouseDown (labels.getCenter (), kLButton);
	EXPECT_EQ (frame->mouseDown (meters->getClipRect (0).getCenter (), kRButton), kMouseEventNotHandled);
	EXPECT_EQ (clicked, (std::vector<int> {0, 0, 1, 1, 2, 2, 3, 3, -1}));

	auto dark = frame->renderToImage ();
	meters->setBar (3, {-200., -200., true});
	auto lit = frame->renderToImage ();
	const CRect light = meters->getClipRect (3);
	EXPECT_EQ (countDifferentPixels (dark, lit, light), static_cast<int> (light.getWidth () * light.getHeight ()));
	EXPECT_EQ (countDifferentPixels (dark, lit, CRect (0, 0, 100, 300)), countDifferentPixels (dark, lit, light));
	frame->forget ();
}

TEST (SegmentButton, AClickSelectsTheSegmentUnderItAsOneEdit)
{
	RecordingListener listener;
	auto frame = new CFrame (CRect (0, 0, 200, 200));
	auto segments = new CSegmentButton (CRect (10, 10, 100, 70), &listener, 1001);
	segments->setSegmentNames ("OFF,OUTPUT,IN + OUT");
	segments->setStyle (CSegmentButton::Style::vertical);
	frame->addView (segments);
	ASSERT_EQ (segments->getSegmentCount (), 3);
	EXPECT_EQ (segments->getSegmentRect (1), CRect (10, 30, 100, 50));
	frame->mouseDown (CPoint (50, 55), kLButton);
	EXPECT_EQ (segments->getSelectedSegment (), 2);
	EXPECT_FLOAT_EQ (segments->getValueNormalized (), 1.f);
	frame->mouseDown (CPoint (50, 15), kLButton);
	EXPECT_EQ (segments->getSelectedSegment (), 0);
	EXPECT_EQ (listener.events, (std::vector<std::string> {"begin 1001", "value 1001", "end 1001", "begin 1001",
	                                                       "value 1001", "end 1001"}));

	segments->setStyle (CSegmentButton::Style::horizontal);
	segments->setSegmentNames ("SLOW,FAST");
	EXPECT_EQ (segments->getSegmentRect (1), CRect (55, 10, 100, 70));
	segments->setSelectedSegment (1);
	EXPECT_EQ (segments->getSelectedSegment (), 1);
	auto fast = frame->renderToImage ();
	segments->setSelectedSegment (0);
	auto slow = frame->renderToImage ();
	EXPECT_GT (countDifferentPixels (fast, slow, segments->getSegmentRect (0)), 500);
	EXPECT_GT (countDifferentPixels (fast, slow, segments->getSegmentRect (1)), 500);
	frame->forget ();
}

TEST (ResponseView, SpectraAreDrawnBehindTheCurveOnTheirOwnLevelAxis)
{
	auto frame = new CFrame (CRect (0, 0, 600, 200));
	auto view = new CResponseView (CRect (0, 0, 600, 200));
	frame->addView (view);
	const CRect plain = view->getPlotRect ();
	view->setSpectrumRange (-96., 0.);
	const CRect scaled = view->getPlotRect ();
	EXPECT_LT (scaled.right, plain.right) << "room for the dBFS labels at the right edge";
	EXPECT_EQ (scaled.left, plain.left);
	EXPECT_DOUBLE_EQ (view->levelToY (0.), scaled.top);
	EXPECT_DOUBLE_EQ (view->levelToY (-96.), scaled.bottom);
	EXPECT_DOUBLE_EQ (view->levelToY (-48.), scaled.getCenter ().y);
	EXPECT_DOUBLE_EQ (view->levelToY (-300.), scaled.bottom);

	auto empty = frame->renderToImage ();
	// A tone at 1 kHz, -24 dBFS, over a floor at -96.
	std::vector<CResponseView::Point> tone;
	for (double hz = 20.; hz <= 20000.; hz *= 1.05)
		tone.push_back ({hz, std::abs (hz / 1000. - 1.) < 0.06 ? -24. : -96.});
	view->setSpectra (tone, {});
	auto drawn = frame->renderToImage ();
	const CCoord x = std::floor (view->frequencyToX (1000.));
	const CRect area (x - 2., std::ceil (view->levelToY (-24.)) + 4., x + 2., std::floor (scaled.bottom) - 1.);
	EXPECT_EQ (countDifferentPixels (empty, drawn, area), static_cast<int> (area.getWidth () * area.getHeight ()))
	    << "the area under the tone is filled";
	const CRect away (view->frequencyToX (100.) - 2., scaled.top + 2., view->frequencyToX (100.) + 2.,
	                  view->levelToY (-90.));
	EXPECT_EQ (countDifferentPixels (empty, drawn, away), 0);

	// A line drawn with fewer points keeps its peaks and its ends: a spike of one point over a flat
	// floor that rises at the last point.
	std::vector<CResponseView::Point> spike;
	for (int i = 0; i < 240; ++i)
		spike.push_back ({20. * std::pow (1000., i / 239.), i == 120 ? -12. : i == 239 ? -40. : -60.});
	view->setSpectra ({}, spike);
	auto line = frame->renderToImage ();
	auto drawnAround = [&] (double hz, double db) {
		const CCoord px = view->frequencyToX (hz);
		const CCoord py = view->levelToY (db);
		return countDifferentPixels (empty, line, CRect (px - 1., py - 1., px + 1., py + 1.)) > 0;
	};
	EXPECT_TRUE (drawnAround (spike[120].frequencyHz, -12.)) << "the spike's top";
	EXPECT_TRUE (drawnAround (spike[239].frequencyHz - 1., -40.)) << "the last point";
	EXPECT_TRUE (drawnAround (spike[60].frequencyHz, -60.)) << "the floor";
	EXPECT_FALSE (drawnAround (spike[60].frequencyHz, -30.));

	// The input as a second trace, where the output is not.
	view->setSpectra (tone, {{20., -12.}, {20000., -12.}});
	auto both = frame->renderToImage ();
	const CCoord y = view->levelToY (-12.);
	EXPECT_GT (countDifferentPixels (drawn, both, CRect (scaled.left, y - 2., scaled.right, y + 2.)), 400);
	frame->forget ();
}

} // namespace
