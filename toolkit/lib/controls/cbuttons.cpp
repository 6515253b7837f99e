#include "cbuttons.h"

#include "../cdrawcontext.h"

namespace VSTGUI {

COnOffButton::COnOffButton (const CRect& rect, IControlListener* l, int32_t t, CBitmap* background)
: CControl (rect, l, t, background), font (getNormalFont ())
{}

void COnOffButton::setFont (CFontRef f)
{
	font = f ? f : getNormalFont ();
	invalid ();
}

bool COnOffButton::isOn () const
{
	return getValue () > getMin () + getRange () / 2.f;
}

CMouseEventResult COnOffButton::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!(buttons & kLButton))
		return kMouseEventNotHandled;
	beginEdit ();
	setValue (isOn () ? getMin () : getMax ());
	valueChanged ();
	invalid ();
	endEdit ();
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void COnOffButton::draw (CDrawContext* context)
{
	const bool on = isOn ();
	if (CBitmap* bitmap = getBackground ())
	{
		// Two states stacked: off on top, on below.
		CCoord stateHeight = bitmap->getHeight () / 2.;
		context->drawBitmap (bitmap, size, CPoint (0., on ? stateHeight : 0.));
	}
	else
	{
		if (!getTransparency ())
		{
			context->setFillColor (on ? onColor : backColor);
			context->drawRoundRect (size, roundRectRadius, kDrawFilled);
		}
		context->setFrameColor (on ? onColor : frameColor);
		context->setLineWidth (1.);
		context->drawRoundRect (size, roundRectRadius, kDrawStroked);
		if (!title.empty ())
		{
			context->setFont (font);
			context->setFontColor (on ? onFontColor : fontColor);
			context->drawString (title, size, kCenterText);
		}
	}
	setDirty (false);
}

} // namespace VSTGUI
