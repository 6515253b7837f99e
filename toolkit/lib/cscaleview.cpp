#include "cscaleview.h"

#include "cdrawcontext.h"
#include "qxnumbers.h"

#include <cmath>

namespace VSTGUI {

CScaleView::CScaleView (const CRect& rect) : CView (rect), font (getSmallFont ())
{
	setMouseEnabled (false);
}

void CScaleView::setRange (double minV, double maxV)
{
	minValue = minV;
	maxValue = maxV;
	invalid ();
}

void CScaleView::setFont (CFontRef f)
{
	font = f ? f : getSmallFont ();
	invalid ();
}

CCoord CScaleView::valueToY (double v) const
{
	const double span = maxValue - minValue;
	const double n = span != 0. ? (v - minValue) / span : 0.;
	const CCoord top = size.top + insetTop;
	const CCoord height = size.getHeight () - insetTop - insetBottom;
	return top + (1. - n) * height;
}

void CScaleView::draw (CDrawContext* context)
{
	CCoord lineLeft = size.left + ((labelSide & kLabelLeft) ? labelWidth : 0.);
	CCoord lineRight = size.right - ((labelSide & kLabelRight) ? labelWidth : 0.);
	context->setLineWidth (lineWidth);
	context->setFont (font);
	context->setFontColor (fontColor);
	for (double v : lineValues)
	{
		// On the pixel grid, so that one-pixel lines stay crisp.
		CCoord y = std::floor (valueToY (v)) + 0.5;
		context->setFrameColor (v == 0. ? zeroLineColor : lineColor);
		context->drawLine ({lineLeft, y}, {lineRight, y});

		const std::string text = (v > 0. ? "+" : "") + QXNumbers::general (v) + labelSuffix;
		CRect labelRect (0., y - 8., 0., y + 8.);
		if (labelSide & kLabelLeft)
		{
			labelRect.left = size.left;
			labelRect.right = lineLeft - 4.;
			context->drawString (text, labelRect, kRightText);
		}
		if (labelSide & kLabelRight)
		{
			labelRect.left = lineRight + 4.;
			labelRect.right = size.right;
			context->drawString (text, labelRect, kLeftText);
		}
	}
	setDirty (false);
}

} // namespace VSTGUI
