// Drawing for one paint. A CDrawContext keeps the toolkit's drawing state (colours, line width, font)
// and draws through the platform's graphics context; views draw in their parent container's
// coordinates (the container translates the context for its children).
#pragma once

#include "cbitmap.h"
#include "ccolor.h"
#include "cfont.h"
#include "cgeometry.h"
#include "../platform/graphics.h"

#include <string>
#include <vector>

namespace VSTGUI {

enum CDrawStyle : int32_t
{
	kDrawStroked = 0,
	kDrawFilled,
	kDrawFilledAndStroked,
};

enum CHoriTxtAlign : int32_t
{
	kLeftText = 0,
	kCenterText,
	kRightText,
};

class CDrawContext
{
public:
	// Does not take ownership of the context.
	explicit CDrawContext (Platform::IGraphicsContext& context);
	~CDrawContext ();
	CDrawContext (const CDrawContext&) = delete;
	CDrawContext& operator= (const CDrawContext&) = delete;

	Platform::IGraphicsContext& getPlatformContext () const { return context; }

	// State: save/restore cover colours, line width, font, clip and offset.
	void saveGlobalState ();
	void restoreGlobalState ();
	// Intersects the clip with the rectangle (current coordinates).
	void clipRect (const CRect& rect);
	// Moves the origin (children of a container draw relative to it).
	void translate (CCoord dx, CCoord dy);

	void setFillColor (const CColor& color) { fillColor = color; }
	void setFrameColor (const CColor& color) { frameColor = color; }
	void setFontColor (const CColor& color) { fontColor = color; }
	void setLineWidth (CCoord width) { lineWidth = width; }
	void setFont (CFontRef font, CCoord size = 0., int32_t style = -1);
	const CColor& getFillColor () const { return fillColor; }
	const CColor& getFrameColor () const { return frameColor; }
	const CColor& getFontColor () const { return fontColor; }
	CCoord getLineWidth () const { return lineWidth; }

	void drawLine (const CPoint& from, const CPoint& to);
	// Connected line segments through the points, in the frame colour and line width.
	void drawPolyline (const std::vector<CPoint>& points);
	void drawRect (const CRect& rect, CDrawStyle style = kDrawStroked);
	void drawRoundRect (const CRect& rect, CCoord radius, CDrawStyle style = kDrawStroked);
	void drawEllipse (const CRect& rect, CDrawStyle style = kDrawStroked);
	// Fills rectangles that do not overlap in the fill colour, all at once.
	void fillRects (const std::vector<CRect>& rects);
	// Vertical linear gradient filling a (rounded) rectangle.
	void fillRoundRectGradient (const CRect& rect, CCoord radius, const CColor& top, const CColor& bottom);
	// Draws the whole bitmap, or the part starting at offset, into rect (no scaling).
	void drawBitmap (CBitmap* bitmap, const CRect& rect, const CPoint& offset = CPoint (), float alpha = 1.f);
	// Text vertically centred in rect, aligned horizontally; clipped to rect.
	void drawString (const std::string& utf8, const CRect& rect, CHoriTxtAlign align = kCenterText,
	                 bool antialias = true);
	CCoord getStringWidth (const std::string& utf8);

private:
	Platform::FontSpec currentFont () const { return {fontName, fontSize, fontStyle}; }

	Platform::IGraphicsContext& context;
	CColor fillColor {kWhiteCColor};
	CColor frameColor {kBlackCColor};
	CColor fontColor {kBlackCColor};
	CCoord lineWidth {1.};
	std::string fontName {"DejaVu Sans"};
	CCoord fontSize {12.};
	int32_t fontStyle {kNormalFace};
	struct Saved;
	Saved* saved {nullptr};
};

} // namespace VSTGUI
