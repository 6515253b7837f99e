#include "cviewcontainer.h"

#include "cdrawcontext.h"

#include <algorithm>

namespace VSTGUI {

CViewContainer::CViewContainer (const CRect& rect) : CView (rect)
{}

CViewContainer::~CViewContainer () noexcept
{
	removeAll (true);
}

void CViewContainer::beforeDelete ()
{
	// Children go first, so that whatever this view owns (its controller) outlives them.
	removeAll (true);
	CView::beforeDelete ();
}

bool CViewContainer::addView (CView* view)
{
	return addView (view, nullptr);
}

bool CViewContainer::addView (CView* view, CView* before)
{
	if (!view || view->getParentView () || view == this)
		return false;
	auto it = std::find (children.begin (), children.end (), before);
	children.insert (it, view);
	view->setParentView (this);
	if (isAttached ())
	{
		view->attached (this);
		view->invalid ();
	}
	return true;
}

bool CViewContainer::removeView (CView* view, bool withForget)
{
	auto it = std::find (children.begin (), children.end (), view);
	if (it == children.end ())
		return false;
	if (mouseDownView == view)
		mouseDownView = nullptr;
	view->invalid ();
	children.erase (it);
	if (view->isAttached ())
		view->removed (this);
	view->setParentView (nullptr);
	if (withForget)
		view->forget ();
	return true;
}

bool CViewContainer::removeAll (bool withForget)
{
	mouseDownView = nullptr;
	bool any = !children.empty ();
	while (!children.empty ())
		removeView (children.back (), withForget);
	return any;
}

CView* CViewContainer::getView (uint32_t index) const
{
	return index < children.size () ? children[index] : nullptr;
}

bool CViewContainer::isChild (CView* view, bool deep) const
{
	for (CView* child : children)
	{
		if (child == view)
			return true;
		if (deep)
			if (auto container = dynamic_cast<CViewContainer*> (child))
				if (container->isChild (view, true))
					return true;
	}
	return false;
}

CView* CViewContainer::getViewAt (const CPoint& where, bool deep) const
{
	CPoint local (where.x - size.left, where.y - size.top);
	for (auto it = children.rbegin (); it != children.rend (); ++it)
	{
		CView* child = *it;
		if (!child->isVisible () || !child->hitTest (local))
			continue;
		if (deep)
			if (auto container = dynamic_cast<CViewContainer*> (child))
				if (CView* inner = container->getViewAt (local, true))
					return inner;
		return child;
	}
	return nullptr;
}

void CViewContainer::setBackgroundColor (const CColor& color)
{
	if (color != backgroundColor)
	{
		backgroundColor = color;
		invalid ();
	}
}

void CViewContainer::drawBackgroundRect (CDrawContext* context, const CRect& updateRect)
{
	if (getTransparency ())
		return;
	if (backgroundColor.alpha)
	{
		context->setFillColor (backgroundColor);
		context->drawRect (size, kDrawFilled);
	}
	if (getBackground ())
		context->drawBitmap (getBackground (), size);
}

void CViewContainer::draw (CDrawContext* context)
{
	drawRect (context, size);
}

void CViewContainer::drawRect (CDrawContext* context, const CRect& updateRect)
{
	CRect area (updateRect);
	area.bound (size);
	if (area.isEmpty ())
		return;
	context->saveGlobalState ();
	context->clipRect (area);
	drawBackgroundRect (context, area);
	context->translate (size.left, size.top);
	CRect localArea (area);
	localArea.offset (-size.left, -size.top);
	for (CView* child : children)
	{
		if (!child->isVisible ())
			continue;
		CRect childArea (child->getViewSize ());
		childArea.bound (localArea);
		if (childArea.isEmpty ())
			continue;
		context->saveGlobalState ();
		context->clipRect (childArea);
		child->drawRect (context, childArea);
		context->restoreGlobalState ();
	}
	context->restoreGlobalState ();
	setDirty (false);
}

bool CViewContainer::offerToChildrenAt (const CPoint& local, const CButtonState& buttons,
                                        const std::function<bool (CView*)>& take)
{
	auto copy = children;
	for (auto it = copy.rbegin (); it != copy.rend (); ++it)
	{
		CView* child = *it;
		if (std::find (children.begin (), children.end (), child) == children.end ())
			continue;
		if (!child->isVisible () || !child->getMouseEnabled () || !child->hitTest (local, buttons))
			continue;
		if (take (child))
			return true;
	}
	return false;
}

CMouseEventResult CViewContainer::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	mouseDownView = nullptr;
	const CPoint local (where.x - size.left, where.y - size.top);
	CMouseEventResult result = kMouseEventNotHandled;
	offerToChildrenAt (local, buttons, [&] (CView* child) {
		CPoint p (local);
		result = child->onMouseDown (p, buttons);
		if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
			return false;
		if (result == kMouseEventHandled)
			mouseDownView = child;
		return true;
	});
	return result == kMouseEventNotImplemented ? kMouseEventNotHandled : result;
}

CMouseEventResult CViewContainer::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	if (!mouseDownView)
		return kMouseEventNotHandled;
	CPoint p (where.x - size.left, where.y - size.top);
	CMouseEventResult result = mouseDownView->onMouseMoved (p, buttons);
	if (result == kMouseMoveEventHandledButDontNeedMoreEvents)
		mouseDownView = nullptr;
	return result;
}

CMouseEventResult CViewContainer::onMouseUp (CPoint& where, const CButtonState& buttons)
{
	if (!mouseDownView)
		return kMouseEventNotHandled;
	CView* view = mouseDownView;
	mouseDownView = nullptr;
	CPoint p (where.x - size.left, where.y - size.top);
	return view->onMouseUp (p, buttons);
}

CMouseEventResult CViewContainer::onMouseCancel ()
{
	if (!mouseDownView)
		return kMouseEventNotHandled;
	CView* view = mouseDownView;
	mouseDownView = nullptr;
	return view->onMouseCancel ();
}

bool CViewContainer::onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                              const CButtonState& buttons)
{
	const CPoint local (where.x - size.left, where.y - size.top);
	return offerToChildrenAt (local, buttons,
	                          [&] (CView* child) { return child->onWheel (local, axis, distance, buttons); });
}

void CViewContainer::invalid ()
{
	invalidRect (CRect (0., 0., size.getWidth (), size.getHeight ()));
}

void CViewContainer::invalidRect (const CRect& rect)
{
	// rect is in this container's own coordinates: pass it on in the parent's.
	if (!isAttached () || !isVisible () || !getParentView ())
		return;
	CRect r (rect);
	r.offset (size.left, size.top);
	r.bound (size);
	if (!r.isEmpty ())
		getParentView ()->invalidRect (r);
}

bool CViewContainer::attached (CView* parentView)
{
	if (!CView::attached (parentView))
		return false;
	for (CView* child : children)
		child->attached (this);
	return true;
}

bool CViewContainer::removed (CView* parentView)
{
	if (!isAttached ())
		return false;
	for (CView* child : children)
		child->removed (this);
	return CView::removed (parentView);
}

} // namespace VSTGUI
