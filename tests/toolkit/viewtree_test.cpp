// The view tree: ownership, coordinates, invalidation, event dispatch and offscreen drawing.
#include "toolkit_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace VSTGUI;
using namespace QXTest;

namespace {

// A view that fills its rectangle with one colour, records the events it gets and answers presses
// with a chosen result.
class ProbeView : public CView
{
public:
	// The event log and name are optional. Without a log, destruction is not recorded; the name
	// prefixes every log entry.
	ProbeView (const CRect& r, CColor c = kRedCColor, std::vector<std::string>* eventLog = nullptr,
	           const char* viewName = "")
	: CView (r), colour (c), log (eventLog), name (viewName)
	{}
	~ProbeView () noexcept override
	{
		// Writing into the shared log lets the ownership test place destruction among the listener
		// callbacks.
		if (log)
			log->push_back (name + " destroyed");
	}
	void draw (CDrawContext* context) override
	{
		// Deliberately larger than the view: the container must clip it.
		CRect r (getViewSize ());
		// For a probe at (5, 5, 15, 15) this fills (0, 0, 20, 20).
		r.extend (5, 5);
		context->setFillColor (colour);
		context->drawRect (r, kDrawFilled);
	}
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override
	{
		record ("down", where);
		// Tests set this result to make the view decline a press or refuse the moves and release
		// that follow.
		return pressResult;
	}
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState&) override
	{
		record ("moved", where);
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState&) override
	{
		record ("up", where);
		return kMouseEventHandled;
	}
	CMouseEventResult onMouseCancel () override
	{
		events.push_back ("cancel");
		return kMouseEventHandled;
	}
	void record (const char* what, const CPoint& p)
	{
		// Coordinates are cut to whole numbers, giving entries such as "down 30,30".
		events.push_back (std::string (what) + " " + std::to_string (static_cast<int> (p.x)) + "," +
		                  std::to_string (static_cast<int> (p.y)));
	}

	CColor colour;
	std::vector<std::string>* log;
	std::string name;
	CMouseEventResult pressResult {kMouseEventHandled};
	// These are this view's own mouse events, kept apart from the shared log used for lifetime
	// events.
	std::vector<std::string> events;
};

// Writes "<name> <event>" into a shared log so tests can check the order of notifications across
// views.
struct LoggingViewListener : ViewListenerAdapter
{
	std::vector<std::string>* log;
	std::string name;
	bool unregisterOnDelete {false};
	LoggingViewListener (std::vector<std::string>* l, const char* n) : log (l), name (n) {}
	void viewAttached (CView*) override { log->push_back (name + " attached"); }
	void viewRemoved (CView*) override { log->push_back (name + " removed"); }
	void viewSizeChanged (CView* v, const CRect& old) override
	{
		// Records the width before the change, e.g. "10" when (0, 0, 10, 10) grows to (0, 0, 20,
		// 10).
		log->push_back (name + " resized from " + std::to_string (static_cast<int> (old.getWidth ())));
	}
	void viewWillDelete (CView* v) override
	{
		log->push_back (name + " will delete");
		// Unregisters from inside the notification to test removal while listeners are being
		// called.
		if (unregisterOnDelete)
			v->unregisterViewListener (this);
	}
};

struct FakeWindow : Platform::IWindow
{
	std::vector<CRect> invalidated;
	// Stores each request as a rectangle; x, y, w, h = 30, 50, 20, 100 becomes (30, 50, 50, 150).
	void invalidate (double x, double y, double w, double h) override { invalidated.emplace_back (x, y, x + w, y + h); }
	void setSize (int, int) override {}
	void setContentScale (double) override {}
	uint32_t nativeHandle () const override { return 0; }
	void flushPaint () override {}
};

// Checks ownership and teardown order: a container holds its children, a child is only attached
// once its container is in a frame, and releasing the frame tears the tree down child first.
TEST (ViewTree, ContainersOwnTheirViewsAndDestroyChildrenFirst)
{
	std::vector<std::string> log;
	LoggingViewListener frameListener (&log, "inner"), childListener (&log, "child");
	auto frame = new CFrame (CRect (0, 0, 100, 100));
	auto inner = new CViewContainer (CRect (10, 10, 90, 90));
	auto child = new ProbeView (CRect (0, 0, 10, 10), kRedCColor, &log, "child");
	inner->registerViewListener (&frameListener);
	child->registerViewListener (&childListener);
	EXPECT_TRUE (inner->addView (child));
	EXPECT_FALSE (child->isAttached ());
	frame->addView (inner);
	EXPECT_TRUE (child->isAttached ());
	EXPECT_EQ (child->getFrame (), frame);
	// The child already has a parent, so this add is refused; the reference count staying at 1
	// shows the failed add kept no extra reference.
	EXPECT_FALSE (frame->addView (child)) << "a view has one parent";
	EXPECT_EQ (child->getNbReference (), 1);
	// A deep search finds the grandchild, while a shallow one only looks at the frame's direct
	// children.
	EXPECT_TRUE (frame->isChild (child, true));
	EXPECT_FALSE (frame->isChild (child, false));

	// Releasing the frame releases the whole tree. In the expected log, "removed" runs child then
	// inner, and the child is deleted before inner. Inner logs no "destroyed" because only
	// ProbeView writes that line.
	frame->forget ();
	EXPECT_EQ (log, (std::vector<std::string> {"inner attached", "child attached", "child removed", "inner removed",
	                                           "child will delete", "child destroyed", "inner will delete"}));
}

TEST (ViewTree, RemovingWithoutForgetHandsTheViewBack)
{
	auto frame = new CFrame (CRect (0, 0, 100, 100));
	auto child = new ProbeView (CRect (0, 0, 10, 10));
	frame->addView (child);
	// Passing false detaches the view without releasing it, so the caller still owns it and must
	// forget it itself.
	EXPECT_TRUE (frame->removeView (child, false));
	EXPECT_FALSE (child->isAttached ());
	EXPECT_EQ (child->getParentView (), nullptr);
	// The view is no longer a child, so a second removal reports failure.
	EXPECT_FALSE (frame->removeView (child));
	child->forget ();
	frame->forget ();
}

TEST (ViewTree, ListenersMayUnregisterWhileCalled)
{
	std::vector<std::string> log;
	LoggingViewListener a (&log, "a"), b (&log, "b");
	a.unregisterOnDelete = b.unregisterOnDelete = true;
	auto view = new CView (CRect (0, 0, 10, 10));
	view->registerViewListener (&a);
	// A second registration of the same listener is ignored; the expected log shows "a" only once
	// per notification.
	view->registerViewListener (&a); // once only
	view->registerViewListener (&b);
	view->setViewSize (CRect (0, 0, 20, 10));
	// Both listeners unregister themselves inside viewWillDelete, yet the log still has b's entry,
	// so removal during notification must not skip the next listener.
	view->forget ();
	EXPECT_EQ (log,
	           (std::vector<std::string> {"a resized from 10", "b resized from 10", "a will delete", "b will delete"}));
}

TEST (ViewTree, CoordinatesAndHitTesting)
{
	auto frame = new CFrame (CRect (0, 0, 200, 200));
	auto outer = new CViewContainer (CRect (20, 30, 180, 190));
	auto inner = new CViewContainer (CRect (5, 5, 100, 100));
	auto probe = new ProbeView (CRect (10, 20, 30, 40));
	inner->addView (probe);
	outer->addView (inner);
	frame->addView (outer);
	// Offsets add up: x is 20 + 5 + 10 = 35 and y is 30 + 5 + 20 = 55, and the 20×20 size gives
	// (35, 55, 55, 75).
	EXPECT_EQ (frameRect (probe), CRect (35, 55, 55, 75));
	CPoint p (40, 60);
	// Converting subtracts the same offsets: 40 − 25 = 15 and 60 − 35 = 25.
	probe->frameToLocal (p);
	EXPECT_EQ (p, CPoint (15, 25));
	EXPECT_EQ (frame->getViewAt (CPoint (40, 60), true), probe);
	// Without a deep search the hit stops at the frame's direct child, outer.
	EXPECT_EQ (frame->getViewAt (CPoint (40, 60), false), outer);
	// x = 55 is the probe's right edge, which is excluded, so the hit falls through to inner.
	EXPECT_EQ (frame->getViewAt (CPoint (55, 60), true), inner) << "right edge is outside";
	probe->setVisible (false);
	EXPECT_EQ (frame->getViewAt (CPoint (40, 60), true), inner);
	frame->forget ();
}

TEST (ViewTree, InvalidationReachesTheFrameAndItsWindow)
{
	FakeWindow window;
	auto frame = new CFrame (CRect (0, 0, 200, 200));
	auto outer = new CViewContainer (CRect (20, 30, 180, 190));
	// The slider at (10, 20, 30, 120) inside outer at (20, 30) lies at (30, 50, 50, 150) in frame
	// coordinates, which is the area both checks below expect.
	auto control = new CSlider (CRect (10, 20, 30, 120));
	outer->addView (control);
	frame->addView (outer);
	// Clearing before the window is set means only invalidations caused by later calls are
	// counted.
	frame->clearInvalidRect ();
	frame->setPlatformWindow (&window);

	control->setValue (0.5f);
	EXPECT_EQ (frame->getInvalidRect (), CRect (30, 50, 50, 150));
	ASSERT_FALSE (window.invalidated.empty ());
	EXPECT_EQ (window.invalidated.back (), CRect (30, 50, 50, 150));

	// Painting everything makes it valid; setting the same value again invalidates nothing.
	auto image = frame->renderToImage ();
	// Rendering the whole frame leaves no invalid area behind.
	EXPECT_FALSE (frame->hasInvalidRect ());
	window.invalidated.clear ();
	control->setValue (0.5f);
	EXPECT_TRUE (window.invalidated.empty ());

	// Hidden views and views outside an attached tree do not invalidate; areas are clipped to the frame.
	outer->setVisible (false);
	frame->clearInvalidRect ();
	control->setValue (0.7f);
	// With outer hidden, a value change inside it must leave the frame's invalid area empty.
	EXPECT_FALSE (frame->hasInvalidRect ());
	outer->setVisible (true);
	outer->setViewSize (CRect (150, 150, 300, 300));
	// Outer's new bounds reach 300, but the invalid area is clipped to the frame's width of 200.
	EXPECT_EQ (frame->getInvalidRect ().right, 200);
	// The window is a local object, so it is detached before the frame is released.
	frame->setPlatformWindow (nullptr);
	frame->forget ();
}

TEST (ViewTree, PressesGoToTheTopmostTakerAndItKeepsTheGesture)
{
	auto frame = new CFrame (CRect (0, 0, 200, 200));
	auto container = new CViewContainer (CRect (50, 50, 150, 150));
	auto below = new ProbeView (CRect (0, 0, 60, 60));
	auto above = new ProbeView (CRect (20, 20, 80, 80));
	container->addView (below);
	container->addView (above);
	frame->addView (container);

	// Overlap: the later (topmost) view takes it, in its parent's coordinates.
	EXPECT_EQ (frame->mouseDown (CPoint (80, 80), kLButton), kMouseEventHandled);
	EXPECT_TRUE (frame->isMouseGestureActive ());
	// The gesture belongs to "above", so a move far outside it still goes there as container point
	// (140, −40).
	frame->mouseMoved (CPoint (190, 10), kLButton); // outside: still the same view
	frame->mouseUp (CPoint (190, 10), kLButton);
	EXPECT_EQ (above->events, (std::vector<std::string> {"down 30,30", "moved 140,-40", "up 140,-40"}));
	EXPECT_TRUE (below->events.empty ());
	EXPECT_FALSE (frame->isMouseGestureActive ());
	// Once the button is released there is no gesture, so a move reports that nobody handled it.
	EXPECT_EQ (frame->mouseMoved (CPoint (80, 80), kLButton), kMouseEventNotHandled);

	// A view that does not handle the press lets the one below have it.
	above->pressResult = kMouseEventNotHandled;
	above->events.clear ();
	// "above" declines the press, so the same point (30, 30) goes on to "below".
	frame->mouseDown (CPoint (80, 80), kLButton);
	EXPECT_EQ (below->events, (std::vector<std::string> {"down 30,30"}));
	frame->mouseCancel ();
	EXPECT_EQ (below->events.back (), "cancel");

	// A press that wants no more events gets none.
	below->events.clear ();
	below->pressResult = kMouseDownEventHandledButDontNeedMovedOrUpEvents;
	// Container point (10, 10) lies only inside "below", since "above" starts at 20.
	EXPECT_EQ (frame->mouseDown (CPoint (60, 60), kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
	frame->mouseMoved (CPoint (61, 61), kLButton);
	frame->mouseUp (CPoint (61, 61), kLButton);
	EXPECT_EQ (below->events, (std::vector<std::string> {"down 10,10"}));

	// Hidden or mouse-disabled views get nothing.
	below->events.clear ();
	below->setMouseEnabled (false);
	// A view with the mouse disabled is skipped, and nothing else under the point takes the press.
	EXPECT_EQ (frame->mouseDown (CPoint (60, 60), kLButton), kMouseEventNotHandled);
	EXPECT_TRUE (below->events.empty ());
	frame->forget ();
}

TEST (ViewTree, PlatformEventsBecomeButtonStates)
{
	Platform::PointerEvent e;
	e.buttons = Platform::kPointerLeft;
	e.modifiers = Platform::kModShift | Platform::kModAlt;
	e.doubleClick = true;
	CButtonState b = CFrame::buttonStateFromEvent (e);
	EXPECT_TRUE (b.isLeftButton ());
	EXPECT_TRUE (b.isDoubleClick ());
	EXPECT_EQ (b.getModifierState (), kShift | kAlt);
	e = {};
	e.buttons = Platform::kPointerLeft | Platform::kPointerRight;
	e.modifiers = Platform::kModControl;
	b = CFrame::buttonStateFromEvent (e);
	// With both buttons held, isLeftButton is false while the state keeps both button bits.
	EXPECT_FALSE (b.isLeftButton ());
	EXPECT_EQ (b.getButtonState (), kLButton | kRButton);
	EXPECT_EQ (b.getModifierState (), kControl);

	// Through the IWindowClient interface.
	auto frame = new CFrame (CRect (0, 0, 100, 100));
	auto probe = new ProbeView (CRect (10, 10, 50, 50));
	frame->addView (probe);
	// Events arrive through the frame's platform interface. The probe's parent is the frame, so
	// (20, 30) reaches it unchanged.
	Platform::IWindowClient& client = *frame;
	Platform::PointerEvent press;
	press.x = 20;
	press.y = 30;
	press.buttons = Platform::kPointerLeft;
	client.platformPointerDown (press);
	press.x = 25;
	client.platformPointerMoved (press);
	client.platformPointerCancel ();
	EXPECT_EQ (probe->events, (std::vector<std::string> {"down 20,30", "moved 25,30", "cancel"}));
	frame->forget ();
}

TEST (ViewTree, DrawsOffscreenInPlaceAndClipped)
{
	auto frame = new CFrame (CRect (0, 0, 60, 40));
	frame->setBackgroundColor (CColor (0, 0, 255));
	auto container = new CViewContainer (CRect (10, 10, 50, 30));
	container->setBackgroundColor (CColor (0, 255, 0));
	auto probe = new ProbeView (CRect (5, 5, 15, 15), CColor (255, 0, 0));
	container->addView (probe);
	frame->addView (container);

	// The probe lies at (15, 15, 25, 25) in frame coordinates. Pixels at 14 and 25 show the
	// container's colour, so the probe's 5-pixel overdraw is cut to its own rectangle, not just to
	// the container.
	auto image = frame->renderToImage ();
	ASSERT_EQ (image->getWidth (), 60);
	EXPECT_EQ (pixelAt (image, 2, 2), 0xff0000ffu);   // frame background
	EXPECT_EQ (pixelAt (image, 12, 12), 0xff00ff00u); // container
	EXPECT_EQ (pixelAt (image, 15, 15), 0xffff0000u); // probe at (10 + 5, 10 + 5)
	EXPECT_EQ (pixelAt (image, 24, 24), 0xffff0000u);
	EXPECT_EQ (pixelAt (image, 25, 24), 0xff00ff00u) << "the probe's overdraw is clipped";
	EXPECT_EQ (pixelAt (image, 14, 14), 0xff00ff00u);

	probe->setVisible (false);
	// At scale 2 the 60-pixel frame becomes 120 pixels wide. Pixel (40, 40) maps to frame point
	// (20, 20), inside the container; the probe is hidden there, so the pixel is the container's
	// colour.
	image = frame->renderToImage (2.);
	EXPECT_EQ (image->getWidth (), 120);
	EXPECT_EQ (pixelAt (image, 40, 40), 0xff00ff00u);

	const std::string png = std::string (QX_TEST_OUTPUT_DIR) + "/viewtree.png";
	EXPECT_TRUE (frame->renderToPNG (png));
	std::string error;
	// Writing into a folder that does not exist fails, and the error text must contain "cannot
	// write".
	EXPECT_FALSE (frame->renderToPNG ("/nonexistent-folder/x.png", 1., &error));
	EXPECT_NE (error.find ("cannot write"), std::string::npos);
	frame->forget ();
}

TEST (ViewTree, ViewsOwnTheirController)
{
	struct Counted : IController
	{
		int* deleted;
		explicit Counted (int* d) : deleted (d) {}
		~Counted () override { ++*deleted; }
		void valueChanged (CControl*) override {}
	};
	int deleted = 0;
	auto view = new CView (CRect ());
	view->setController (new Counted (&deleted));
	// Setting a second controller deletes the first, which the counter shows as 1; forgetting the
	// view then deletes the second.
	view->setController (new Counted (&deleted));
	EXPECT_EQ (deleted, 1);
	view->forget ();
	EXPECT_EQ (deleted, 2);
}

} // namespace
