// The cairo side of the drawing seam (Linux): a graphics context over a cairo_t, for the X11 window
// and the offscreen images.
#pragma once

#include "../graphics.h"

#include <cairo/cairo.h>

namespace VSTGUI {
namespace Platform {

class CairoGraphicsContext final : public IGraphicsContext
{
public:
	// Does not take ownership of the context.
	explicit CairoGraphicsContext (cairo_t* context) : cr (context) {}

	void save () override;
	void restore () override;
	void clipRect (const CRect& rect) override;
	void translate (double dx, double dy) override;
	void fillRoundRect (const CRect& rect, double radius, const CColor& color) override;
	void strokeRoundRect (const CRect& rect, double radius, const CColor& color, double lineWidth) override;
	void fillEllipse (const CRect& rect, const CColor& color) override;
	void strokeEllipse (const CRect& rect, const CColor& color, double lineWidth) override;
	void strokePolyline (const std::vector<CPoint>& points, const CColor& color, double lineWidth) override;
	void fillRects (const std::vector<CRect>& rects, const CColor& color) override;
	void fillRoundRectGradient (const CRect& rect, double radius, const CColor& top, const CColor& bottom) override;
	void drawBitmap (const IBitmap& bitmap, const CRect& rect, const CPoint& offset, float alpha) override;
	FontMetrics getFontMetrics (const FontSpec& font) override;
	double getTextWidth (const std::string& utf8, const FontSpec& font) override;
	void drawText (const std::string& utf8, const CPoint& origin, const FontSpec& font, const CColor& color,
	               bool antialias) override;

private:
	void setSource (const CColor& color);
	void roundRectPath (const CRect& rect, double radius);
	void ellipsePath (const CRect& rect);
	void selectFont (const FontSpec& font, bool antialias = true);

	cairo_t* cr;
	// The font the context has selected, until a restore may have put back another: a string's
	// measuring and drawing select the same font several times in a row.
	bool fontSelected {false};
	FontSpec selectedFont;
	bool selectedAntialias {true};
};

// A bitmap as cairo draws it: an image surface.
class CairoBitmap final : public IBitmap
{
public:
	// Takes one reference of the surface.
	explicit CairoBitmap (cairo_surface_t* s) : surface (s) {}
	~CairoBitmap () override { cairo_surface_destroy (surface); }
	CairoBitmap (const CairoBitmap&) = delete;
	CairoBitmap& operator= (const CairoBitmap&) = delete;

	int getWidth () const override { return cairo_image_surface_get_width (surface); }
	int getHeight () const override { return cairo_image_surface_get_height (surface); }
	cairo_surface_t* getSurface () const { return surface; }

private:
	cairo_surface_t* surface;
};

} // namespace Platform
} // namespace VSTGUI
