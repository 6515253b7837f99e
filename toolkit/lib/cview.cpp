#include "cview.h"

#include "../uidescription/icontroller.h"
#include "cdrawcontext.h"
#include "cframe.h"
#include "cviewcontainer.h"

#include <algorithm>

namespace VSTGUI {

CView::CView (const CRect& rect) : size (rect)
{}

CView::~CView () noexcept
{
	if (!willDeleteNotified)
		notifyWillDelete ();
	IController* owned = controller;
	controller = nullptr;
	delete owned;
}

void CView::beforeDelete ()
{
	notifyWillDelete ();
}

void CView::notifyWillDelete ()
{
	willDeleteNotified = true;
	forEachViewListener ([this] (IViewListener* l) { l->viewWillDelete (this); });
}

template <class F>
void CView::forEachViewListener (F f)
{
	// A listener may unregister itself (or another) while being called: work on a copy and skip
	// the ones that are gone.
	auto copy = viewListeners;
	for (IViewListener* l : copy)
		if (std::find (viewListeners.begin (), viewListeners.end (), l) != viewListeners.end ())
			f (l);
}

void CView::draw (CDrawContext* context)
{
	if (backgroundBitmap)
		context->drawBitmap (backgroundBitmap, size);
	setDirty (false);
}

void CView::drawRect (CDrawContext* context, const CRect& updateRect)
{
	draw (context);
	setDirty (false);
}

void CView::invalidRect (const CRect& rect)
{
	if (parent && attachedFlag && visible)
		parent->invalidRect (rect);
}

CMouseEventResult CView::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp (CPoint& where, const CButtonState& buttons)
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseCancel ()
{
	return kMouseEventNotImplemented;
}

bool CView::onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons)
{
	return false;
}

bool CView::hitTest (const CPoint& where, const CButtonState& buttons)
{
	return size.pointInside (where);
}

void CView::setViewSize (const CRect& rect, bool invalidate)
{
	if (rect == size)
		return;
	CRect oldSize = size;
	if (invalidate)
		invalid ();
	size = rect;
	if (invalidate)
		invalid ();
	forEachViewListener ([&] (IViewListener* l) { l->viewSizeChanged (this, oldSize); });
}

CPoint& CView::localToFrame (CPoint& point) const
{
	for (CView* p = parent; p; p = p->parent)
		point.offset (p->size.left, p->size.top);
	return point;
}

CPoint& CView::frameToLocal (CPoint& point) const
{
	for (CView* p = parent; p; p = p->parent)
		point.offset (-p->size.left, -p->size.top);
	return point;
}

void CView::setVisible (bool state)
{
	if (visible == state)
		return;
	if (!state)
		invalid ();
	visible = state;
	if (state)
		invalid ();
}

void CView::setTransparency (bool state)
{
	if (transparent != state)
	{
		transparent = state;
		invalid ();
	}
}

void CView::setBackground (CBitmap* bitmap)
{
	backgroundBitmap = bitmap;
	invalid ();
}

CViewContainer* CView::getParentContainer () const
{
	return dynamic_cast<CViewContainer*> (parent);
}

CFrame* CView::getFrame () const
{
	const CView* v = this;
	while (v->parent)
		v = v->parent;
	return dynamic_cast<CFrame*> (const_cast<CView*> (v));
}

bool CView::attached (CView* parentView)
{
	if (attachedFlag)
		return false;
	parent = parentView;
	attachedFlag = true;
	forEachViewListener ([this] (IViewListener* l) { l->viewAttached (this); });
	return true;
}

bool CView::removed (CView* parentView)
{
	if (!attachedFlag)
		return false;
	if (CFrame* frame = getFrame (); frame && frame->getFocusView () == this)
		frame->setFocusView (nullptr);
	forEachViewListener ([this] (IViewListener* l) { l->viewRemoved (this); });
	attachedFlag = false;
	return true;
}

void CView::takeFocus ()
{
	forEachViewListener ([this] (IViewListener* l) { l->viewTookFocus (this); });
}

void CView::looseFocus ()
{
	forEachViewListener ([this] (IViewListener* l) { l->viewLostFocus (this); });
}

void CView::registerViewListener (IViewListener* listener)
{
	if (listener && std::find (viewListeners.begin (), viewListeners.end (), listener) == viewListeners.end ())
		viewListeners.push_back (listener);
}

void CView::unregisterViewListener (IViewListener* listener)
{
	viewListeners.erase (std::remove (viewListeners.begin (), viewListeners.end (), listener), viewListeners.end ());
}

void CView::setController (IController* newController)
{
	if (newController == controller)
		return;
	IController* old = controller;
	controller = newController;
	delete old;
}

} // namespace VSTGUI
