// The resizable editor built from the shipped description, without a window: the sizes it allows
// the host, the sizes it refuses, the zoom it keeps in the controller's state, and its view tree
// laid out at every zoom of the header's choice.
#include "source/plugcontroller.h"
#include "source/plugeditorsettings.h"

#include "lib/controls/ccontrol.h"
#include "lib/controls/cparamdisplay.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "vst3/vst3editor.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

constexpr int32 kWidth = 1294; // the description's size of the editor
constexpr int32 kHeight = 562;

class EditorZoom : public testing::Test
{
protected:
	void SetUp () override
	{
		controller = owned (new PlugController);
		ASSERT_EQ (controller->initialize (&hostApplication), kResultOk);
	}
	void TearDown () override
	{
		editor = nullptr;
		controller->terminate ();
	}

	void makeEditor ()
	{
		editor = owned (controller->createEditor (QX_RESOURCE_DIR "/plug.uidesc"));
		ASSERT_TRUE (editor && editor->isUsable ()) << (editor ? editor->getError () : "no editor");
	}

	ViewRect size () const
	{
		ViewRect rect;
		EXPECT_EQ (editor->getSize (&rect), kResultTrue);
		return rect;
	}

	// The controller's state as a host saves it, and given back to a new controller.
	std::vector<char> savedState () const
	{
		MemoryStream stream;
		EXPECT_EQ (controller->getState (&stream), kResultOk);
		return std::vector<char> (stream.getData (), stream.getData () + stream.getSize ());
	}
	void restoreState (std::vector<char> bytes)
	{
		MemoryStream stream (bytes.data (), static_cast<TSize> (bytes.size ()));
		ASSERT_EQ (controller->setState (&stream), kResultOk);
	}

	HostApplication hostApplication;
	IPtr<PlugController> controller;
	IPtr<VST3Editor> editor;
};

struct SizeCase
{
	const char* what;
	ViewRect proposed;
	ViewRect allowed;
};

TEST_F (EditorZoom, CheckSizeConstraintGivesTheNearestAllowedSize)
{
	makeEditor ();
	EXPECT_EQ (editor->canResize (), kResultTrue);
	const SizeCase cases[] = {
	    {"exactly the design size", {0, 0, 1294, 562}, {0, 0, 1294, 562}},
	    {"exactly 50 %", {0, 0, 647, 281}, {0, 0, 647, 281}},
	    {"exactly 75 %", {0, 0, 971, 422}, {0, 0, 971, 422}},
	    {"exactly 150 %", {0, 0, 1941, 843}, {0, 0, 1941, 843}},
	    {"exactly 200 %", {0, 0, 2588, 1124}, {0, 0, 2588, 1124}},
	    {"a size between whole percents", {0, 0, 970, 421}, {0, 0, 970, 421}},
	    {"left and top kept", {300, 200, 1594, 762}, {300, 200, 1594, 762}},
	    {"smaller than the smallest", {0, 0, 300, 130}, {0, 0, 647, 281}},
	    {"larger than the largest", {0, 0, 5000, 3000}, {0, 0, 2588, 1124}},
	    {"too tall", {0, 0, 1294, 800}, {0, 0, 1381, 600}},
	    {"too wide", {0, 0, 1600, 562}, {0, 0, 1551, 674}},
	    {"square", {0, 0, 1000, 1000}, {0, 0, 1207, 524}},
	    {"empty", {10, 10, 10, 10}, {10, 10, 657, 291}},
	    {"negative", {100, 100, 50, 20}, {100, 100, 747, 381}},
	    {"wider than int32 holds",
	     {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
	     {INT_MIN, INT_MIN, INT_MIN + 2588, INT_MIN + 1124}},
	    {"at the largest coordinate",
	     {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX},
	     {INT_MAX - 647, INT_MAX - 281, INT_MAX, INT_MAX}},
	};
	for (const SizeCase& c : cases)
	{
		ViewRect rect = c.proposed;
		EXPECT_EQ (editor->checkSizeConstraint (&rect), kResultTrue) << c.what;
		EXPECT_EQ (rect.left, c.allowed.left) << c.what;
		EXPECT_EQ (rect.top, c.allowed.top) << c.what;
		EXPECT_EQ (rect.right, c.allowed.right) << c.what;
		EXPECT_EQ (rect.bottom, c.allowed.bottom) << c.what;
	}
	EXPECT_EQ (editor->checkSizeConstraint (nullptr), kInvalidArgument);
	// Asking changes nothing.
	EXPECT_EQ (size ().getWidth (), kWidth);
	EXPECT_DOUBLE_EQ (editor->getZoomFactor (), 1.);

	// On a display the host scales by 2 the same zooms are twice the pixels.
	FUnknownPtr<IPlugViewContentScaleSupport> scaling (static_cast<IPlugView*> (editor));
	ASSERT_EQ (scaling->setContentScaleFactor (2.f), kResultTrue);
	for (const SizeCase& c : {SizeCase {"design size at 2x is 50 %", {0, 0, 1294, 562}, {0, 0, 1294, 562}},
	                          SizeCase {"smaller", {0, 0, 700, 300}, {0, 0, 1294, 562}},
	                          SizeCase {"150 % at 2x", {0, 0, 3882, 1686}, {0, 0, 3882, 1686}},
	                          SizeCase {"larger", {0, 0, 9000, 4000}, {0, 0, 5176, 2248}}})
	{
		ViewRect rect = c.proposed;
		EXPECT_EQ (editor->checkSizeConstraint (&rect), kResultTrue) << c.what;
		EXPECT_EQ (rect.getWidth (), c.allowed.getWidth ()) << c.what;
		EXPECT_EQ (rect.getHeight (), c.allowed.getHeight ()) << c.what;
	}
}

TEST_F (EditorZoom, OnSizeTakesTheNearestZoomRefusesEmptySizesAndKeepsTheZoomInTheSettings)
{
	makeEditor ();
	EXPECT_EQ (editor->onSize (nullptr), kInvalidArgument);
	for (ViewRect refused : {ViewRect (0, 0, 0, 0), ViewRect (0, 0, -5, 400), ViewRect (50, 50, 40, 40),
	                         ViewRect (INT_MAX, 0, INT_MIN, 500)})
		EXPECT_EQ (editor->onSize (&refused), kInvalidArgument);
	EXPECT_EQ (size ().getWidth (), kWidth);
	EXPECT_EQ (controller->getEditorSettings ().zoomPercent, 100);

	ViewRect larger (0, 0, 1941, 843);
	EXPECT_EQ (editor->onSize (&larger), kResultTrue);
	EXPECT_DOUBLE_EQ (editor->getZoomFactor (), 1.5);
	EXPECT_EQ (size ().getWidth (), 1941);
	EXPECT_EQ (size ().getHeight (), 843);
	EXPECT_EQ (controller->getEditorSettings ().zoomPercent, 150);

	// A size the host made by itself: the nearest allowed one, the zoom kept to a whole percent.
	ViewRect dragged (0, 0, 1100, 480);
	EXPECT_EQ (editor->onSize (&dragged), kResultTrue);
	EXPECT_NEAR (editor->getZoomFactor (), 0.8507, 1e-4);
	EXPECT_EQ (size ().getWidth (), 1101);
	EXPECT_EQ (size ().getHeight (), 478);
	EXPECT_EQ (controller->getEditorSettings ().zoomPercent, 85);

	ViewRect absurd (INT_MIN, INT_MIN, INT_MAX, INT_MAX);
	EXPECT_EQ (editor->onSize (&absurd), kResultTrue);
	EXPECT_EQ (size ().getWidth (), 2588);
	EXPECT_EQ (controller->getEditorSettings ().zoomPercent, 200);
}

TEST_F (EditorZoom, TheZoomSurvivesTheControllersStateAndAnEditorOpensAtIt)
{
	makeEditor ();
	ViewRect smaller (0, 0, 971, 422);
	ASSERT_EQ (editor->onSize (&smaller), kResultTrue);
	const std::vector<char> saved = savedState ();
	editor = nullptr;

	// A new controller: before the state it opens at 100 %, after it at 75 %.
	controller->terminate ();
	controller = owned (new PlugController);
	ASSERT_EQ (controller->initialize (&hostApplication), kResultOk);
	makeEditor ();
	EXPECT_EQ (size ().getWidth (), kWidth);
	editor = nullptr;
	restoreState (saved);
	EXPECT_EQ (controller->getEditorSettings ().zoomPercent, 75);
	makeEditor ();
	EXPECT_DOUBLE_EQ (editor->getZoomFactor (), 0.75);
	EXPECT_EQ (size ().getWidth (), 971);
	EXPECT_EQ (size ().getHeight (), 422);
	EXPECT_EQ (savedState (), saved);
	editor = nullptr;

	// A damaged block opens at 100 %.
	std::vector<char> damaged = saved;
	damaged[0] = 'X';
	restoreState (damaged);
	makeEditor ();
	EXPECT_EQ (size ().getWidth (), kWidth);
	EXPECT_EQ (size ().getHeight (), kHeight);
}

// A view's rectangle in the window's pixels at a scale (views that touch share an edge).
struct PixelRect
{
	double left, top, right, bottom;
	bool overlaps (const PixelRect& o) const
	{
		return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
	}
};

PixelRect pixelsOf (const CView& view, double scale)
{
	const CRect& r = view.getViewSize ();
	CPoint origin (r.left, r.top);
	view.localToFrame (origin);
	return {origin.x * scale, origin.y * scale, (origin.x + r.getWidth ()) * scale,
	        (origin.y + r.getHeight ()) * scale};
}

TEST_F (EditorZoom, AtEveryZoomTheControlsAndPanelsLieInsideTheWindowWithoutOverlapping)
{
	makeEditor ();
	ASSERT_TRUE (editor->createFrame ()) << editor->getError ();
	std::vector<CControl*> controls;
	editor->getFrame ()->getChildViewsOfType<CControl> (controls, true);
	// The 33 parameters' controls: the level fader, the 31 band sliders and the bypass.
	std::vector<CControl*> parameters;
	for (CControl* control : controls)
		if (control->getTag () >= 0 && control->getTag () <= 32 && !dynamic_cast<CParamDisplay*> (control))
			parameters.push_back (control);
	ASSERT_EQ (parameters.size (), 33u);
	// Every control a click reaches (the titles' labels are drawn over each other by design).
	std::vector<CView*> controlViews;
	for (CControl* control : controls)
		if (!dynamic_cast<CTextLabel*> (control))
			controlViews.push_back (control);
	// The panels: the template's own containers (header, response, bands, level).
	std::vector<CView*> panels;
	auto root = dynamic_cast<CViewContainer*> (editor->getFrame ()->getView (0));
	ASSERT_TRUE (root);
	for (uint32_t i = 0; i < root->getNbViews (); ++i)
		if (auto panel = dynamic_cast<CViewContainer*> (root->getView (i)))
			panels.push_back (panel);
	ASSERT_GE (panels.size (), 3u);
	const std::vector<CView*>* const groups[] = {&panels, &controlViews};

	for (int percent : {50, 75, 100, 125, 150, 200})
	{
		SCOPED_TRACE (std::to_string (percent) + " %");
		editor->setZoomFactor (percent / 100.);
		const ViewRect window = size ();
		EXPECT_EQ (window.getWidth (), std::lround (kWidth * percent / 100.));
		EXPECT_EQ (window.getHeight (), std::lround (kHeight * percent / 100.));
		const double scale = window.getWidth () / double (kWidth);
		auto inside = [&] (const PixelRect& r) {
			return r.left >= 0 && r.top >= 0 && r.right <= window.getWidth () && r.bottom <= window.getHeight () &&
			       r.right > r.left && r.bottom > r.top;
		};
		for (const std::vector<CView*>* group : groups)
			for (size_t a = 0; a < group->size (); ++a)
			{
				const PixelRect ra = pixelsOf (*(*group)[a], scale);
				EXPECT_TRUE (inside (ra)) << "view " << a << " at " << ra.left << "," << ra.top;
				for (size_t b = a + 1; b < group->size (); ++b)
					EXPECT_FALSE (ra.overlaps (pixelsOf (*(*group)[b], scale))) << "views " << a << " and " << b;
			}
		// Drawn at that scale, the picture is the window's size.
		std::string error;
		auto image =
		    editor->getFrame ()->renderToImage (editor->getContentScaleFactor () * editor->getZoomFactor (), &error);
		ASSERT_TRUE (image) << error;
		EXPECT_EQ (image->getWidth (), window.getWidth ());
		EXPECT_EQ (image->getHeight (), window.getHeight ());
	}
}

} // namespace
