#include "cparamdisplay.h"

#include "qxnumbers.h"

#include <cmath>

namespace VSTGUI {

CParamDisplay::CParamDisplay (const CRect& rect, CBitmap* background, int32_t displayStyle)
: CControl (rect, nullptr, -1, background), font (getNormalFont ()), style (displayStyle)
{}

void CParamDisplay::setValueToStringFunction (ValueToStringFunction f)
{
	valueToString = std::move (f);
	invalid ();
}

void CParamDisplay::setFont (CFontRef f)
{
	font = f ? f : getNormalFont ();
	invalid ();
}

std::string CParamDisplay::getDisplayString () const
{
	std::string text;
	if (valueToString && valueToString (getValue (), text, const_cast<CParamDisplay*> (this)))
		return text;
	return QXNumbers::fixed (getValue (), precision);
}

void CParamDisplay::drawBack (CDrawContext* context)
{
	if (getBackground ())
		context->drawBitmap (getBackground (), size);
	const CCoord radius = (style & kRoundRectStyle) ? roundRectRadius : 0.;
	if (!getTransparency ())
	{
		context->setFillColor (backColor);
		context->drawRoundRect (size, radius, kDrawFilled);
	}
	if (!(style & kNoFrame) && !getTransparency ())
	{
		context->setFrameColor (frameColor);
		context->setLineWidth (frameWidth);
		context->drawRoundRect (size, radius, kDrawStroked);
	}
}

void CParamDisplay::drawText (CDrawContext* context, const std::string& text)
{
	if ((style & kNoTextStyle) || text.empty ())
		return;
	CRect textRect (size);
	textRect.inset (textInset.x, textInset.y);
	context->setFont (font);
	context->setFontColor (fontColor);
	context->drawString (text, textRect, horiAlign);
}

void CParamDisplay::draw (CDrawContext* context)
{
	drawBack (context);
	drawText (context, getDisplayString ());
	setDirty (false);
}

CTextLabel::CTextLabel (const CRect& rect, UTF8StringPtr initialText, CBitmap* background, int32_t displayStyle)
: CParamDisplay (rect, background, displayStyle), text (initialText ? initialText : "")
{}

void CTextLabel::setText (const std::string& newText)
{
	if (newText == text)
		return;
	text = newText;
	invalid ();
}

} // namespace VSTGUI
