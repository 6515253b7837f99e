#include "cpopuplayer.h"

namespace VSTGUI {

CPopupLayer* CPopupLayer::open (CFrame* frame, CView* popup, bool dismissOnOutsidePress, CloseFunction onClose)
{
	if (!frame || !popup)
		return nullptr;
	if (CPopupLayer* previous = find (frame))
		previous->close ();
	auto layer = new CPopupLayer (CRect (0., 0., frame->getWidth (), frame->getHeight ()));
	layer->setTransparency (false);
	layer->dismissOnOutside = dismissOnOutsidePress;
	layer->onClose = std::move (onClose);
	layer->addView (popup);
	frame->addView (layer);
	if (popup->wantsFocus ())
		frame->setFocusView (popup);
	layer->invalid ();
	return layer;
}

CPopupLayer* CPopupLayer::find (CFrame* frame)
{
	if (!frame)
		return nullptr;
	for (uint32_t i = frame->getNbViews (); i-- > 0;)
		if (auto layer = dynamic_cast<CPopupLayer*> (frame->getView (i)))
			return layer;
	return nullptr;
}

void CPopupLayer::close ()
{
	if (closing)
		return;
	closing = true;
	SharedPointer<CPopupLayer> keep (this);
	invalid ();
	if (onClose)
	{
		CloseFunction call = std::move (onClose);
		onClose = nullptr;
		call ();
	}
	if (auto container = getParentContainer ())
		container->removeView (this, true);
}

void CPopupLayer::beforeDelete ()
{
	if (onClose)
	{
		CloseFunction call = std::move (onClose);
		onClose = nullptr;
		call ();
	}
	CViewContainer::beforeDelete ();
}

CMouseEventResult CPopupLayer::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	SharedPointer<CPopupLayer> keep (this);
	const CMouseEventResult result = CViewContainer::onMouseDown (where, buttons);
	if (result != kMouseEventNotHandled)
		return result;
	if (dismissOnOutside)
		close ();
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CPopupLayer::onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                           const CButtonState& buttons)
{
	CViewContainer::onWheel (where, axis, distance, buttons);
	return true; // nothing below scrolls while a popup is open
}

} // namespace VSTGUI
