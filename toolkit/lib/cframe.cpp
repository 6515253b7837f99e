#include "cframe.h"

#include "cdrawcontext.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

CFrame::CFrame (const CRect& rect) : CViewContainer (CRect (0., 0., rect.getWidth (), rect.getHeight ()))
{
	// The frame is the root: always attached, its children become attached when added.
	CView::attached (nullptr);
}

CFrame::~CFrame () noexcept
{
	removeAll (true);
}

void CFrame::close ()
{
	removeAll (true);
	platformWindow = nullptr;
	forget ();
}

void CFrame::setPlatformWindow (Platform::IWindow* window)
{
	platformWindow = window;
	if (platformWindow && hasInvalidRect ())
		platformWindow->invalidate (invalidArea.left, invalidArea.top, invalidArea.getWidth (),
		                            invalidArea.getHeight ());
}

bool CFrame::setSize (CCoord width, CCoord height)
{
	if (width <= 0. || height <= 0.)
		return false;
	setViewSize (CRect (0., 0., width, height));
	if (platformWindow)
		platformWindow->setSize (static_cast<int> (std::lround (width)), static_cast<int> (std::lround (height)));
	return true;
}

void CFrame::setViewSize (const CRect& rect, bool invalidate)
{
	CViewContainer::setViewSize (CRect (0., 0., rect.getWidth (), rect.getHeight ()), invalidate);
}

void CFrame::invalidRect (const CRect& rect)
{
	CRect r (rect);
	r.bound (CRect (0., 0., size.getWidth (), size.getHeight ()));
	r.makeIntegral ();
	if (r.isEmpty ())
		return;
	invalidArea.unite (r);
	if (platformWindow)
		platformWindow->invalidate (r.left, r.top, r.getWidth (), r.getHeight ());
}

void CFrame::paint (Platform::IGraphicsContext& context, const CRect& area)
{
	CDrawContext drawContext (context);
	CRect r (area);
	r.bound (size);
	if (!r.isEmpty ())
		drawRect (&drawContext, r);
	// Whatever was painted is valid again.
	if (!invalidArea.isEmpty ())
	{
		CRect rest (invalidArea);
		if (r.left <= rest.left && r.top <= rest.top && r.right >= rest.right && r.bottom >= rest.bottom)
			invalidArea = CRect ();
	}
}

std::unique_ptr<Platform::IImage> CFrame::renderToImage (double scale, std::string* error)
{
	if (scale <= 0.)
		scale = 1.;
	const int w = static_cast<int> (std::ceil (size.getWidth () * scale));
	const int h = static_cast<int> (std::ceil (size.getHeight () * scale));
	return Platform::renderImage (
	    std::max (w, 1), std::max (h, 1), scale, [&] (Platform::IGraphicsContext& context) { paint (context, size); },
	    error);
}

bool CFrame::renderToPNG (const std::string& path, double scale, std::string* error)
{
	auto image = renderToImage (scale, error);
	return image && image->writePNG (path, error);
}

CMouseEventResult CFrame::mouseDown (const CPoint& where, const CButtonState& buttons)
{
	// A new press while a gesture is open (a lost release) ends the old gesture first.
	if (gestureActive)
		mouseCancel ();
	for (IMouseObserver* observer : std::vector<IMouseObserver*> (mouseObservers))
		if (observer->onMouseDown (this, where, buttons) == kMouseEventHandled)
			return kMouseEventHandled;
	CPoint p (where);
	CMouseEventResult result = CViewContainer::onMouseDown (p, buttons);
	gestureActive = (result == kMouseEventHandled && getMouseDownView () != nullptr);
	if (result != kMouseEventNotHandled)
	{
		CView* pressed = getViewAt (where, true);
		if (pressed && pressed->wantsFocus ())
			setFocusView (pressed);
	}
	return result;
}

void CFrame::registerMouseObserver (IMouseObserver* observer)
{
	if (observer && std::find (mouseObservers.begin (), mouseObservers.end (), observer) == mouseObservers.end ())
		mouseObservers.push_back (observer);
}

void CFrame::unregisterMouseObserver (IMouseObserver* observer)
{
	mouseObservers.erase (std::remove (mouseObservers.begin (), mouseObservers.end (), observer),
	                      mouseObservers.end ());
}

void CFrame::setFocusView (CView* view)
{
	if (view == focusView)
		return;
	CView* old = focusView;
	focusView = view;
	if (old)
		old->looseFocus ();
	// The old view's listeners may have moved the focus on already.
	if (view && focusView == view)
		view->takeFocus ();
}

void CFrame::platformFocusLost ()
{
	setFocusView (nullptr);
}

int32_t CFrame::keyDown (VstKeyCode& keyCode)
{
	if (keyCode.virt == VKEY_ESCAPE && gestureActive)
	{
		mouseCancel ();
		return 1;
	}
	return focusView ? focusView->onKeyDown (keyCode) : -1;
}

int32_t CFrame::keyUp (VstKeyCode& keyCode)
{
	return focusView ? focusView->onKeyUp (keyCode) : -1;
}

CMouseEventResult CFrame::mouseMoved (const CPoint& where, const CButtonState& buttons)
{
	if (!gestureActive)
	{
		for (IMouseObserver* observer : std::vector<IMouseObserver*> (mouseObservers))
			observer->onMouseMoved (this, where, buttons);
		return kMouseEventNotHandled;
	}
	CPoint p (where);
	CMouseEventResult result = CViewContainer::onMouseMoved (p, buttons);
	if (!getMouseDownView ())
		gestureActive = false;
	return result;
}

CMouseEventResult CFrame::mouseUp (const CPoint& where, const CButtonState& buttons)
{
	if (!gestureActive)
		return kMouseEventNotHandled;
	gestureActive = false;
	CPoint p (where);
	return CViewContainer::onMouseUp (p, buttons);
}

CMouseEventResult CFrame::mouseCancel ()
{
	if (!gestureActive)
		return kMouseEventNotHandled;
	gestureActive = false;
	return CViewContainer::onMouseCancel ();
}

bool CFrame::mouseWheel (const CPoint& where, float distance, const CButtonState& buttons, CMouseWheelAxis axis)
{
	return CViewContainer::onWheel (where, axis, distance, buttons);
}

CButtonState CFrame::buttonStateFromEvent (const Platform::PointerEvent& event)
{
	int32_t state = 0;
	if (event.buttons & Platform::kPointerLeft)
		state |= kLButton;
	if (event.buttons & Platform::kPointerMiddle)
		state |= kMButton;
	if (event.buttons & Platform::kPointerRight)
		state |= kRButton;
	if (event.modifiers & Platform::kModShift)
		state |= kShift;
	if (event.modifiers & Platform::kModAlt)
		state |= kAlt;
	if (event.modifiers & Platform::kModControl)
		state |= kControl;
	if (event.doubleClick)
		state |= kDoubleClick;
	return CButtonState (state);
}

void CFrame::platformPaint (Platform::IGraphicsContext& context, double x, double y, double width, double height)
{
	paint (context, CRect (x, y, x + width, y + height));
}

void CFrame::platformPointerDown (const Platform::PointerEvent& event)
{
	mouseDown (CPoint (event.x, event.y), buttonStateFromEvent (event));
}

void CFrame::platformPointerMoved (const Platform::PointerEvent& event)
{
	mouseMoved (CPoint (event.x, event.y), buttonStateFromEvent (event));
}

void CFrame::platformPointerUp (const Platform::PointerEvent& event)
{
	mouseUp (CPoint (event.x, event.y), buttonStateFromEvent (event));
}

void CFrame::platformPointerCancel ()
{
	mouseCancel ();
}

bool CFrame::platformKeyDown (const VstKeyCode& key)
{
	VstKeyCode k (key);
	return keyDown (k) == 1;
}

bool CFrame::platformKeyUp (const VstKeyCode& key)
{
	VstKeyCode k (key);
	return keyUp (k) == 1;
}

void CFrame::platformPointerWheel (const Platform::PointerEvent& event)
{
	mouseWheel (CPoint (event.x, event.y), static_cast<float> (event.wheelDeltaY), buttonStateFromEvent (event));
}

} // namespace VSTGUI
