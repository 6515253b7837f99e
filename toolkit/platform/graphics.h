// The seam between the toolkit's drawing (CDrawContext, CBitmap, CFrame's offscreen rendering) and
// a graphics library: cairo on Linux (platform/cairo), Direct2D, DirectWrite and WIC on Windows
// (platform/win32). Exactly one side is linked into a build.
//
// Coordinates are the context's user space: frame coordinates, already scaled to device pixels by
// whoever made the context. The shared drawing logic (stroke insets, text alignment) lives in
// CDrawContext; a side only draws the primitives below.
#pragma once

#include "../lib/ccolor.h"
#include "../lib/cgeometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {
namespace Platform {

// A font as the toolkit asks for it; style holds CTxtFace bits (bold, italic).
struct FontSpec
{
	std::string family;
	double size {12.};
	int32_t style {0};
};

// In user-space units, for the font as it draws (after any fallback).
struct FontMetrics
{
	double ascent {0.};
	double descent {0.};
};

// An image loaded for drawing (immutable).
class IBitmap
{
public:
	virtual ~IBitmap () = default;
	virtual int getWidth () const = 0;
	virtual int getHeight () const = 0;
};

class IGraphicsContext
{
public:
	virtual ~IGraphicsContext () = default;

	// Save and restore the clip and the transformation.
	virtual void save () = 0;
	virtual void restore () = 0;
	// Intersects the clip with the rectangle.
	virtual void clipRect (const CRect& rect) = 0;
	virtual void translate (double dx, double dy) = 0;

	// Rectangles with rounded corners (radius 0: square corners) and ellipses inscribed in rect.
	// A stroke is centred on the outline.
	virtual void fillRoundRect (const CRect& rect, double radius, const CColor& color) = 0;
	virtual void strokeRoundRect (const CRect& rect, double radius, const CColor& color, double lineWidth) = 0;
	virtual void fillEllipse (const CRect& rect, const CColor& color) = 0;
	virtual void strokeEllipse (const CRect& rect, const CColor& color, double lineWidth) = 0;
	// Open line segments through the points, with round joins and flat ends.
	virtual void strokePolyline (const std::vector<CPoint>& points, const CColor& color, double lineWidth) = 0;
	// Rectangles that do not overlap, filled in one colour: one by one unless a side can fill them
	// all at once (many small ones, say the columns of a spectrum).
	virtual void fillRects (const std::vector<CRect>& rects, const CColor& color)
	{
		for (const CRect& rect : rects)
			fillRoundRect (rect, 0., color);
	}
	// A vertical linear gradient from top (rect.top) to bottom (rect.bottom) in a rounded rectangle.
	virtual void fillRoundRectGradient (const CRect& rect, double radius, const CColor& top, const CColor& bottom) = 0;
	// Draws the bitmap unscaled with its pixel offset at rect's top left corner, clipped to rect.
	virtual void drawBitmap (const IBitmap& bitmap, const CRect& rect, const CPoint& offset, float alpha) = 0;

	virtual FontMetrics getFontMetrics (const FontSpec& font) = 0;
	// The advance of the text (UTF-8) in the font.
	virtual double getTextWidth (const std::string& utf8, const FontSpec& font) = 0;
	// Draws the text with its baseline starting at origin.
	virtual void drawText (const std::string& utf8, const CPoint& origin, const FontSpec& font, const CColor& color,
	                       bool antialias) = 0;
};

// Pixels rendered offscreen: premultiplied ARGB in 32-bit words (on little-endian machines the
// bytes are blue, green, red, alpha), rows of getStride () bytes.
class IImage
{
public:
	virtual ~IImage () = default;
	virtual int getWidth () const = 0;
	virtual int getHeight () const = 0;
	virtual int getStride () const = 0;
	virtual const uint8_t* getData () const = 0;
	// Writes the image as a PNG file; false and a message in error when it cannot.
	virtual bool writePNG (const std::string& path, std::string* error) const = 0;

	uint32_t getPixel (int x, int y) const
	{
		return *reinterpret_cast<const uint32_t*> (getData () + y * getStride () + x * 4);
	}
};

// Renders into a new transparent image of width × height pixels; the context's user space is
// scaled by scale. Null (and a message in error) when the image cannot be made.
std::unique_ptr<IImage> renderImage (int width, int height, double scale,
                                     const std::function<void (IGraphicsContext&)>& draw, std::string* error = nullptr);

// Loads a PNG file; null (and a message in error) when it cannot be read.
std::shared_ptr<IBitmap> loadPNG (const std::string& path, std::string* error = nullptr);

// The family the platform draws for the wanted one: the wanted family when the system has it,
// else the platform's interface font, else any family the system has. Never empty when the system
// has a font at all.
std::string resolveFontFamily (const std::string& wanted);

// Empties the graphics libraries' process-wide caches (fonts, patterns). Only when no graphics
// object is alive any more: before a program exits, so that a leak checker sees only our leaks.
void releaseGraphicsCaches ();

} // namespace Platform
} // namespace VSTGUI
