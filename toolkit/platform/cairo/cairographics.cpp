#include "cairographics.h"

#include "../../lib/cfont.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {
namespace Platform {

void CairoGraphicsContext::save ()
{
	cairo_save (cr);
}

void CairoGraphicsContext::restore ()
{
	cairo_restore (cr);
	fontSelected = false;
}

void CairoGraphicsContext::clipRect (const CRect& rect)
{
	cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
	cairo_clip (cr);
}

void CairoGraphicsContext::translate (double dx, double dy)
{
	cairo_translate (cr, dx, dy);
}

void CairoGraphicsContext::setSource (const CColor& color)
{
	cairo_set_source_rgba (cr, color.normRed (), color.normGreen (), color.normBlue (), color.normAlpha ());
}

void CairoGraphicsContext::roundRectPath (const CRect& r, double radius)
{
	if (radius <= 0.)
	{
		cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
		return;
	}
	cairo_new_sub_path (cr);
	cairo_arc (cr, r.right - radius, r.top + radius, radius, -M_PI / 2., 0.);
	cairo_arc (cr, r.right - radius, r.bottom - radius, radius, 0., M_PI / 2.);
	cairo_arc (cr, r.left + radius, r.bottom - radius, radius, M_PI / 2., M_PI);
	cairo_arc (cr, r.left + radius, r.top + radius, radius, M_PI, 1.5 * M_PI);
	cairo_close_path (cr);
}

void CairoGraphicsContext::ellipsePath (const CRect& r)
{
	cairo_save (cr);
	cairo_translate (cr, r.left + r.getWidth () / 2., r.top + r.getHeight () / 2.);
	cairo_scale (cr, std::max (r.getWidth (), 1e-6) / 2., std::max (r.getHeight (), 1e-6) / 2.);
	cairo_new_sub_path (cr);
	cairo_arc (cr, 0., 0., 1., 0., 2. * M_PI);
	cairo_restore (cr);
}

void CairoGraphicsContext::fillRoundRect (const CRect& rect, double radius, const CColor& color)
{
	roundRectPath (rect, radius);
	setSource (color);
	cairo_fill (cr);
}

void CairoGraphicsContext::strokeRoundRect (const CRect& rect, double radius, const CColor& color, double lineWidth)
{
	roundRectPath (rect, radius);
	setSource (color);
	cairo_set_line_width (cr, lineWidth);
	cairo_stroke (cr);
}

void CairoGraphicsContext::fillEllipse (const CRect& rect, const CColor& color)
{
	ellipsePath (rect);
	setSource (color);
	cairo_fill (cr);
}

void CairoGraphicsContext::strokeEllipse (const CRect& rect, const CColor& color, double lineWidth)
{
	ellipsePath (rect);
	setSource (color);
	cairo_set_line_width (cr, lineWidth);
	cairo_stroke (cr);
}

void CairoGraphicsContext::strokePolyline (const std::vector<CPoint>& points, const CColor& color, double lineWidth)
{
	if (points.size () < 2)
		return;
	setSource (color);
	cairo_set_line_width (cr, lineWidth);
	cairo_set_line_join (cr, CAIRO_LINE_JOIN_ROUND);
	cairo_move_to (cr, points.front ().x, points.front ().y);
	for (size_t i = 1; i < points.size (); ++i)
		cairo_line_to (cr, points[i].x, points[i].y);
	cairo_stroke (cr);
}

// One path and one fill: rectangles on whole pixels fill exactly as one by one, at a fraction of
// the cost.
void CairoGraphicsContext::fillRects (const std::vector<CRect>& rects, const CColor& color)
{
	if (rects.empty ())
		return;
	for (const CRect& r : rects)
		cairo_rectangle (cr, r.left, r.top, r.getWidth (), r.getHeight ());
	setSource (color);
	cairo_fill (cr);
}

void CairoGraphicsContext::fillRoundRectGradient (const CRect& rect, double radius, const CColor& top,
                                                  const CColor& bottom)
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

void CairoGraphicsContext::drawBitmap (const IBitmap& bitmap, const CRect& rect, const CPoint& offset, float alpha)
{
	// A cairo build makes only cairo bitmaps.
	const auto& image = static_cast<const CairoBitmap&> (bitmap);
	cairo_save (cr);
	cairo_rectangle (cr, rect.left, rect.top, rect.getWidth (), rect.getHeight ());
	cairo_clip (cr);
	cairo_set_source_surface (cr, image.getSurface (), rect.left - offset.x, rect.top - offset.y);
	cairo_paint_with_alpha (cr, alpha);
	cairo_restore (cr);
}

void CairoGraphicsContext::selectFont (const FontSpec& font, bool antialias)
{
	if (fontSelected && antialias == selectedAntialias && font.size == selectedFont.size &&
	    font.style == selectedFont.style && font.family == selectedFont.family)
		return;
	fontSelected = true;
	selectedFont = font;
	selectedAntialias = antialias;
	cairo_select_font_face (cr, resolveFontFamily (font.family).c_str (),
	                        (font.style & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
	                        (font.style & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size (cr, font.size);
	cairo_font_options_t* options = cairo_font_options_create ();
	cairo_font_options_set_antialias (options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
	cairo_font_options_set_hint_style (options, CAIRO_HINT_STYLE_SLIGHT);
	cairo_font_options_set_hint_metrics (options, CAIRO_HINT_METRICS_OFF);
	cairo_set_font_options (cr, options);
	cairo_font_options_destroy (options);
}

FontMetrics CairoGraphicsContext::getFontMetrics (const FontSpec& font)
{
	selectFont (font);
	cairo_font_extents_t extents;
	cairo_font_extents (cr, &extents);
	return {extents.ascent, extents.descent};
}

double CairoGraphicsContext::getTextWidth (const std::string& utf8, const FontSpec& font)
{
	selectFont (font);
	cairo_text_extents_t extents;
	cairo_text_extents (cr, utf8.c_str (), &extents);
	return extents.x_advance;
}

void CairoGraphicsContext::drawText (const std::string& utf8, const CPoint& origin, const FontSpec& font,
                                     const CColor& color, bool antialias)
{
	selectFont (font, antialias);
	setSource (color);
	cairo_move_to (cr, origin.x, origin.y);
	cairo_show_text (cr, utf8.c_str ());
}

} // namespace Platform
} // namespace VSTGUI
