// The Direct2D side of the drawing seam (Windows): a graphics context over a Direct2D render target,
// for the Win32 window and the offscreen images, and the window's way to paint.
#pragma once

#include "../graphics.h"
#include "../platformwindow.h"

#include <windows.h>

#include <d2d1.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <map>

namespace VSTGUI {
namespace Platform {

// A bitmap as Direct2D draws it: premultiplied BGRA pixels in memory (a WIC bitmap), turned into a
// bitmap of each render target that draws it.
class D2DBitmap final : public IBitmap
{
public:
	explicit D2DBitmap (Microsoft::WRL::ComPtr<IWICBitmap> pixels);

	int getWidth () const override { return width; }
	int getHeight () const override { return height; }
	IWICBitmap* getPixels () const { return pixels.Get (); }

private:
	Microsoft::WRL::ComPtr<IWICBitmap> pixels;
	int width {0};
	int height {0};
};

class D2DGraphicsContext final : public IGraphicsContext
{
public:
	// Draws on the target between the caller's BeginDraw and EndDraw; does not take ownership. User
	// space starts as the target's transformation at construction; render targets are at 96 DPI, so
	// that one unit is one pixel before that transformation.
	explicit D2DGraphicsContext (ID2D1RenderTarget* target);
	// Pops the clips still pushed and gives the target its transformation back.
	~D2DGraphicsContext () override;
	D2DGraphicsContext (const D2DGraphicsContext&) = delete;
	D2DGraphicsContext& operator= (const D2DGraphicsContext&) = delete;

	void save () override;
	void restore () override;
	void clipRect (const CRect& rect) override;
	void translate (double dx, double dy) override;
	void fillRoundRect (const CRect& rect, double radius, const CColor& color) override;
	void strokeRoundRect (const CRect& rect, double radius, const CColor& color, double lineWidth) override;
	void fillEllipse (const CRect& rect, const CColor& color) override;
	void strokeEllipse (const CRect& rect, const CColor& color, double lineWidth) override;
	void strokePolyline (const std::vector<CPoint>& points, const CColor& color, double lineWidth) override;
	void fillRoundRectGradient (const CRect& rect, double radius, const CColor& top, const CColor& bottom) override;
	void drawBitmap (const IBitmap& bitmap, const CRect& rect, const CPoint& offset, float alpha) override;
	FontMetrics getFontMetrics (const FontSpec& font) override;
	double getTextWidth (const std::string& utf8, const FontSpec& font) override;
	void drawText (const std::string& utf8, const CPoint& origin, const FontSpec& font, const CColor& color,
	               bool antialias) override;

private:
	struct State
	{
		D2D1_MATRIX_3X2_F transform;
		size_t clips;
	};

	void strokeOpaquePolyline (const std::vector<CPoint>& points, const CColor& color, double lineWidth);
	void strokePolylineAsOneGeometry (const std::vector<CPoint>& points, const CColor& color, double lineWidth);
	ID2D1Brush* solidBrush (const CColor& color);
	void fillShape (const CRect& rect, double radius, ID2D1Brush* brush);
	void popClipsTo (size_t depth);

	ID2D1RenderTarget* target;
	D2D1_MATRIX_3X2_F initialTransform;
	D2D1_MATRIX_3X2_F transform;
	size_t clips {0};
	std::vector<State> saved;
	// One brush, recoloured for each primitive.
	Microsoft::WRL::ComPtr<ID2D1SolidColorBrush> brush;
	// The target's copies of the bitmaps drawn, for this context's life (which holds their pixels,
	// so that no other bitmap takes the key's address meanwhile).
	std::map<IWICBitmap*, std::pair<Microsoft::WRL::ComPtr<IWICBitmap>, Microsoft::WRL::ComPtr<ID2D1Bitmap>>> bitmaps;
};

// Paints into a window's device context during WM_PAINT: a DC render target bound to hdc for the
// pixel rectangle area; the context's user space is scaled by scale and offset so that frame
// coordinates map onto the window's pixels. The render target is shared by every window and kept
// between paints; brushes and bitmap copies live for one paint. When Direct2D reports the device
// lost (D2DERR_RECREATE_TARGET: a driver reset, a remote-desktop switch, waking from sleep), the
// target is let go, made anew by the next paint, and the result says to paint everything again.
Win32PaintResult paintIntoDC (HDC hdc, const RECT& area, double scale,
                              const std::function<void (IGraphicsContext&)>& draw, std::string* error);

} // namespace Platform
} // namespace VSTGUI
