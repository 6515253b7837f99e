#include "csegmentbutton.h"

#include "../cdrawcontext.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

CSegmentButton::CSegmentButton (const CRect& rect, IControlListener* l, int32_t t)
: CControl (rect, l, t), font (getNormalFont ())
{
	setSegmentNames ("A,B");
}

void CSegmentButton::setSegmentNames (const std::string& text)
{
	segmentNames = text;
	segments.clear ();
	size_t start = 0;
	while (true)
	{
		const size_t comma = text.find (',', start);
		segments.push_back (text.substr (start, comma == std::string::npos ? std::string::npos : comma - start));
		if (comma == std::string::npos)
			break;
		start = comma + 1;
	}
	invalid ();
}

void CSegmentButton::setFont (CFontRef f)
{
	font = f ? f : getNormalFont ();
	invalid ();
}

int CSegmentButton::getSelectedSegment () const
{
	const int last = getSegmentCount () - 1;
	if (last <= 0 || getRange () <= 0.f)
		return 0;
	return std::clamp (static_cast<int> (std::lround (getValueNormalized () * last)), 0, last);
}

void CSegmentButton::setSelectedSegment (int index)
{
	const int last = getSegmentCount () - 1;
	if (last <= 0)
		return;
	setValueNormalized (static_cast<float> (std::clamp (index, 0, last)) / static_cast<float> (last));
}

CRect CSegmentButton::getSegmentRect (int index) const
{
	const auto n = static_cast<CCoord> (std::max (getSegmentCount (), 1));
	CRect r = size;
	if (style == Style::horizontal)
	{
		const CCoord w = size.getWidth () / n;
		r.left = std::round (size.left + w * index);
		r.right = std::round (size.left + w * (index + 1));
	}
	else
	{
		const CCoord h = size.getHeight () / n;
		r.top = std::round (size.top + h * index);
		r.bottom = std::round (size.top + h * (index + 1));
	}
	return r;
}

CMouseEventResult CSegmentButton::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!(buttons & kLButton))
		return kMouseEventNotHandled;
	for (int i = 0; i < getSegmentCount (); ++i)
	{
		if (!getSegmentRect (i).pointInside (where))
			continue;
		beginEdit ();
		setSelectedSegment (i);
		valueChanged ();
		invalid ();
		endEdit ();
		break;
	}
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CSegmentButton::draw (CDrawContext* context)
{
	context->setFillColor (backColor);
	context->drawRoundRect (size, roundRectRadius, kDrawFilled);
	const int selected = getSelectedSegment ();
	context->setFillColor (onColor);
	context->drawRoundRect (getSegmentRect (selected), roundRectRadius, kDrawFilled);
	context->setLineWidth (1.);
	context->setFrameColor (frameColor);
	context->drawRoundRect (size, roundRectRadius, kDrawStroked);
	context->setFont (font);
	for (int i = 0; i < getSegmentCount (); ++i)
	{
		const CRect r = getSegmentRect (i);
		if (i > 0 && i != selected && i - 1 != selected)
		{
			if (style == Style::horizontal)
				context->drawLine ({r.left + 0.5, r.top + 4.}, {r.left + 0.5, r.bottom - 4.});
			else
				context->drawLine ({r.left + 4., r.top + 0.5}, {r.right - 4., r.top + 0.5});
		}
		context->setFontColor (i == selected ? onFontColor : fontColor);
		context->drawString (segments[static_cast<size_t> (i)], r, kCenterText);
	}
	setDirty (false);
}

} // namespace VSTGUI
