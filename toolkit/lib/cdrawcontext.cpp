#include "cdrawcontext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace VSTGUI {

struct CDrawContext::Saved
{
	struct Entry
	{
		CColor fill, frame, font;
		CCoord lineWidth;
		std::string fontName;
		CCoord fontSize;
		int32_t fontStyle;
	};
	std::vector<Entry> stack;
};

CDrawContext::CDrawContext (Platform::IGraphicsContext& c) : context (c), saved (new Saved)
{}

CDrawContext::~CDrawContext ()
{
	delete saved;
}

void CDrawContext::saveGlobalState ()
{
	context.save ();
	saved->stack.push_back ({fillColor, frameColor, fontColor, lineWidth, fontName, fontSize, fontStyle});
}

void CDrawContext::restoreGlobalState ()
{
	if (saved->stack.empty ())
		return;
	auto& e = saved->stack.back ();
	fillColor = e.fill;
	frameColor = e.frame;
	fontColor = e.font;
	lineWidth = e.lineWidth;
	fontName = e.fontName;
	fontSize = e.fontSize;
	fontStyle = e.fontStyle;
	saved->stack.pop_back ();
	context.restore ();
}

void CDrawContext::clipRect (const CRect& rect)
{
	context.clipRect (rect);
}

void CDrawContext::translate (CCoord dx, CCoord dy)
{
	context.translate (dx, dy);
}

void CDrawContext::setFont (CFontRef font, CCoord size, int32_t style)
{
	if (font)
	{
		fontName = font->getName ();
		fontSize = font->getSize ();
		fontStyle = font->getStyle ();
	}
	if (size > 0.)
		fontSize = size;
	if (style >= 0)
		fontStyle = style;
}

void CDrawContext::drawLine (const CPoint& from, const CPoint& to)
{
	context.strokePolyline ({from, to}, frameColor, lineWidth);
}

void CDrawContext::drawPolyline (const std::vector<CPoint>& points)
{
	if (points.size () >= 2)
		context.strokePolyline (points, frameColor, lineWidth);
}

void CDrawContext::drawRoundRect (const CRect& rect, CCoord radius, CDrawStyle style)
{
	auto fitted = [] (const CRect& r, CCoord rad) {
		return std::min (rad, std::min (r.getWidth (), r.getHeight ()) / 2.);
	};
	if (style == kDrawFilled || style == kDrawFilledAndStroked)
		context.fillRoundRect (rect, std::max (0., fitted (rect, radius)), fillColor);
	if (style == kDrawStroked || style == kDrawFilledAndStroked)
	{
		// Stroke inside the rectangle so that the frame is not clipped away.
		CRect inner (rect);
		inner.inset (lineWidth / 2., lineWidth / 2.);
		context.strokeRoundRect (inner, std::max (0., fitted (inner, std::max (0., radius - lineWidth / 2.))),
		                         frameColor, lineWidth);
	}
}

void CDrawContext::drawRect (const CRect& rect, CDrawStyle style)
{
	drawRoundRect (rect, 0., style);
}

void CDrawContext::fillRects (const std::vector<CRect>& rects)
{
	context.fillRects (rects, fillColor);
}

void CDrawContext::drawEllipse (const CRect& rect, CDrawStyle style)
{
	if (style == kDrawFilled || style == kDrawFilledAndStroked)
		context.fillEllipse (rect, fillColor);
	if (style == kDrawStroked || style == kDrawFilledAndStroked)
	{
		CRect inner (rect);
		inner.inset (lineWidth / 2., lineWidth / 2.);
		context.strokeEllipse (inner, frameColor, lineWidth);
	}
}

void CDrawContext::fillRoundRectGradient (const CRect& rect, CCoord radius, const CColor& top, const CColor& bottom)
{
	const CCoord fitted = std::min (radius, std::min (rect.getWidth (), rect.getHeight ()) / 2.);
	context.fillRoundRectGradient (rect, std::max (0., fitted), top, bottom);
}

void CDrawContext::drawBitmap (CBitmap* bitmap, const CRect& rect, const CPoint& offset, float alpha)
{
	if (bitmap && bitmap->getPlatformBitmap ())
		context.drawBitmap (*bitmap->getPlatformBitmap (), rect, offset, alpha);
}

CCoord CDrawContext::getStringWidth (const std::string& utf8)
{
	return context.getTextWidth (utf8, currentFont ());
}

void CDrawContext::drawString (const std::string& utf8, const CRect& rect, CHoriTxtAlign align, bool antialias)
{
	if (utf8.empty ())
		return;
	const Platform::FontSpec font = currentFont ();
	context.save ();
	context.clipRect (rect);
	const CCoord width = context.getTextWidth (utf8, font);
	const Platform::FontMetrics metrics = context.getFontMetrics (font);
	double x = rect.left;
	if (align == kCenterText)
		x = rect.left + (rect.getWidth () - width) / 2.;
	else if (align == kRightText)
		x = rect.right - width;
	// Centre the font's ascent and descent in the rectangle, on whole pixels for crisp text.
	double y = rect.top + (rect.getHeight () - (metrics.ascent + metrics.descent)) / 2. + metrics.ascent;
	context.drawText (utf8, CPoint (std::round (x), std::round (y)), font, fontColor, antialias);
	context.restore ();
}

} // namespace VSTGUI
