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

CDrawContext::CDrawContext (cairo_t* context) : cr (context), saved (new Saved)
{}

CDrawContext::~CDrawContext ()
{
	delete saved;
}

void CDrawContext::saveGlobalState ()
{
	cairo_save (cr);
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
	cairo_restore (cr);
}

void CDrawContext::clipRect (const CRect& rect)
{
	cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
	cairo_clip (cr);
}

void CDrawContext::translate (CCoord dx, CCoord dy)
{
	cairo_translate (cr, dx, dy);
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

void CDrawContext::setSource (const CColor& color)
{
	cairo_set_source_rgba (cr, color.normRed (), color.normGreen (), color.normBlue (), color.normAlpha ());
}

void CDrawContext::drawLine (const CPoint& from, const CPoint& to)
{
	setSource (frameColor);
	cairo_set_line_width (cr, lineWidth);
	cairo_move_to (cr, from.x, from.y);
	cairo_line_to (cr, to.x, to.y);
	cairo_stroke (cr);
}

void CDrawContext::drawPolyline (const std::vector<CPoint>& points)
{
	if (points.size () < 2)
		return;
	setSource (frameColor);
	cairo_set_line_width (cr, lineWidth);
	cairo_set_line_join (cr, CAIRO_LINE_JOIN_ROUND);
	cairo_move_to (cr, points.front ().x, points.front ().y);
	for (size_t i = 1; i < points.size (); ++i)
		cairo_line_to (cr, points[i].x, points[i].y);
	cairo_stroke (cr);
}

void CDrawContext::roundRectPath (const CRect& r, CCoord radius)
{
	CCoord rad = std::min (radius, std::min (r.getWidth (), r.getHeight ()) / 2.);
	if (rad <= 0.)
	{
		cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
		return;
	}
	cairo_new_sub_path (cr);
	cairo_arc (cr, r.right - rad, r.top + rad, rad, -M_PI / 2., 0.);
	cairo_arc (cr, r.right - rad, r.bottom - rad, rad, 0., M_PI / 2.);
	cairo_arc (cr, r.left + rad, r.bottom - rad, rad, M_PI / 2., M_PI);
	cairo_arc (cr, r.left + rad, r.top + rad, rad, M_PI, 1.5 * M_PI);
	cairo_close_path (cr);
}

void CDrawContext::drawRoundRect (const CRect& rect, CCoord radius, CDrawStyle style)
{
	if (style == kDrawFilled || style == kDrawFilledAndStroked)
	{
		roundRectPath (rect, radius);
		setSource (fillColor);
		cairo_fill (cr);
	}
	if (style == kDrawStroked || style == kDrawFilledAndStroked)
	{
		// Stroke inside the rectangle so that the frame is not clipped away.
		CRect inner (rect);
		inner.inset (lineWidth / 2., lineWidth / 2.);
		roundRectPath (inner, std::max (0., radius - lineWidth / 2.));
		setSource (frameColor);
		cairo_set_line_width (cr, lineWidth);
		cairo_stroke (cr);
	}
}

void CDrawContext::drawRect (const CRect& rect, CDrawStyle style)
{
	drawRoundRect (rect, 0., style);
}

void CDrawContext::drawEllipse (const CRect& rect, CDrawStyle style)
{
	auto path = [&] (const CRect& r) {
		cairo_save (cr);
		cairo_translate (cr, r.left + r.getWidth () / 2., r.top + r.getHeight () / 2.);
		cairo_scale (cr, std::max (r.getWidth (), 1e-6) / 2., std::max (r.getHeight (), 1e-6) / 2.);
		cairo_new_sub_path (cr);
		cairo_arc (cr, 0., 0., 1., 0., 2. * M_PI);
		cairo_restore (cr);
	};
	if (style == kDrawFilled || style == kDrawFilledAndStroked)
	{
		path (rect);
		setSource (fillColor);
		cairo_fill (cr);
	}
	if (style == kDrawStroked || style == kDrawFilledAndStroked)
	{
		CRect inner (rect);
		inner.inset (lineWidth / 2., lineWidth / 2.);
		path (inner);
		setSource (frameColor);
		cairo_set_line_width (cr, lineWidth);
		cairo_stroke (cr);
	}
}

void CDrawContext::fillRoundRectGradient (const CRect& rect, CCoord radius, const CColor& top, const CColor& bottom)
{
	cairo_pattern_t* pattern = cairo_pattern_create_linear (0., rect.top, 0., rect.bottom);
	cairo_pattern_add_color_stop_rgba (pattern, 0., top.normRed (), top.normGreen (), top.normBlue (),
	                                   top.normAlpha ());
	cairo_pattern_add_color_stop_rgba (pattern, 1., bottom.normRed (), bottom.normGreen (), bottom.normBlue (),
	                                   bottom.normAlpha ());
	roundRectPath (rect, radius);
	cairo_set_source (cr, pattern);
	cairo_fill (cr);
	cairo_pattern_destroy (pattern);
}

void CDrawContext::drawBitmap (CBitmap* bitmap, const CRect& rect, const CPoint& offset, float alpha)
{
	if (!bitmap || !bitmap->getSurface ())
		return;
	cairo_save (cr);
	cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
	cairo_clip (cr);
	cairo_set_source_surface (cr, bitmap->getSurface (), rect.left - offset.x, rect.top - offset.y);
	cairo_paint_with_alpha (cr, alpha);
	cairo_restore (cr);
}

void CDrawContext::applyFont ()
{
	cairo_select_font_face (cr, fontName.c_str (),
	                        (fontStyle & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
	                        (fontStyle & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size (cr, fontSize);
	cairo_font_options_t* options = cairo_font_options_create ();
	cairo_font_options_set_antialias (options, CAIRO_ANTIALIAS_GRAY);
	cairo_font_options_set_hint_style (options, CAIRO_HINT_STYLE_SLIGHT);
	cairo_font_options_set_hint_metrics (options, CAIRO_HINT_METRICS_OFF);
	cairo_set_font_options (cr, options);
	cairo_font_options_destroy (options);
}

CCoord CDrawContext::getStringWidth (const std::string& utf8)
{
	applyFont ();
	cairo_text_extents_t extents;
	cairo_text_extents (cr, utf8.c_str (), &extents);
	return extents.x_advance;
}

void CDrawContext::drawString (const std::string& utf8, const CRect& rect, CHoriTxtAlign align, bool antialias)
{
	if (utf8.empty ())
		return;
	cairo_save (cr);
	cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
	cairo_clip (cr);
	applyFont ();
	if (!antialias)
	{
		cairo_font_options_t* options = cairo_font_options_create ();
		cairo_font_options_set_antialias (options, CAIRO_ANTIALIAS_NONE);
		cairo_set_font_options (cr, options);
		cairo_font_options_destroy (options);
	}
	cairo_text_extents_t extents;
	cairo_text_extents (cr, utf8.c_str (), &extents);
	cairo_font_extents_t fontExtents;
	cairo_font_extents (cr, &fontExtents);
	double x = rect.left;
	if (align == kCenterText)
		x = rect.left + (rect.getWidth () - extents.x_advance) / 2.;
	else if (align == kRightText)
		x = rect.right - extents.x_advance;
	// Centre the font's ascent and descent in the rectangle, on whole pixels for crisp text.
	double y = rect.top + (rect.getHeight () - (fontExtents.ascent + fontExtents.descent)) / 2. + fontExtents.ascent;
	setSource (fontColor);
	cairo_move_to (cr, std::round (x), std::round (y));
	cairo_show_text (cr, utf8.c_str ());
	cairo_restore (cr);
}

} // namespace VSTGUI
