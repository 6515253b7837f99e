#include "d2dgraphics.h"

#include "d2dfactories.h"

#include <cmath>
#include <mutex>

namespace VSTGUI {
namespace Platform {
namespace {

D2D1_RECT_F rectF (const CRect& r)
{
	return D2D1::RectF (static_cast<FLOAT> (r.left), static_cast<FLOAT> (r.top), static_cast<FLOAT> (r.right),
	                    static_cast<FLOAT> (r.bottom));
}

D2D1_POINT_2F pointF (const CPoint& p)
{
	return D2D1::Point2F (static_cast<FLOAT> (p.x), static_cast<FLOAT> (p.y));
}

// Direct2D takes straight alpha and draws premultiplied.
D2D1_COLOR_F colorF (const CColor& c)
{
	return D2D1::ColorF (static_cast<FLOAT> (c.normRed ()), static_cast<FLOAT> (c.normGreen ()),
	                     static_cast<FLOAT> (c.normBlue ()), static_cast<FLOAT> (c.normAlpha ()));
}

D2D1_ROUNDED_RECT roundedRect (const CRect& rect, double radius)
{
	return D2D1::RoundedRect (rectF (rect), static_cast<FLOAT> (radius), static_cast<FLOAT> (radius));
}

D2D1_ELLIPSE ellipseIn (const CRect& r)
{
	return D2D1::Ellipse (
	    D2D1::Point2F (static_cast<FLOAT> ((r.left + r.right) / 2.), static_cast<FLOAT> ((r.top + r.bottom) / 2.)),
	    static_cast<FLOAT> (r.getWidth () / 2.), static_cast<FLOAT> (r.getHeight () / 2.));
}

// Calls visit (from, to, length) for each segment of the polyline, passing over those of no length
// (they have no direction to draw along).
template <typename Visit>
void forEachSegment (const std::vector<CPoint>& points, const Visit& visit)
{
	for (size_t i = 1; i < points.size (); ++i)
	{
		const CPoint& from = points[i - 1];
		const CPoint& to = points[i];
		const double length = std::hypot (to.x - from.x, to.y - from.y);
		if (length <= 0.)
			continue;
		visit (from, to, length);
	}
}

// One line of text laid out in the font (after family fallback); null when DirectWrite cannot.
ComPtr<IDWriteTextLayout> layoutText (const std::string& utf8, const FontSpec& font)
{
	ComPtr<IDWriteTextLayout> layout;
	const DWriteFont face = dwriteFont (font);
	auto factory = dwriteFactory ();
	if (!face.format || !factory)
		return layout;
	const std::wstring text = toUTF16 (utf8);
	factory->CreateTextLayout (text.c_str (), static_cast<UINT32> (text.size ()), face.format.Get (), 1e6f, 1e6f,
	                           layout.GetAddressOf ());
	return layout;
}

} // namespace

D2DBitmap::D2DBitmap (ComPtr<IWICBitmap> p) : pixels (std::move (p))
{
	UINT w = 0;
	UINT h = 0;
	if (pixels && SUCCEEDED (pixels->GetSize (&w, &h)))
	{
		width = static_cast<int> (w);
		height = static_cast<int> (h);
	}
}

D2DGraphicsContext::D2DGraphicsContext (ID2D1RenderTarget* t) : target (t)
{
	target->GetTransform (&initialTransform);
	transform = initialTransform;
}

D2DGraphicsContext::~D2DGraphicsContext ()
{
	popClipsTo (0);
	target->SetTransform (initialTransform);
}

void D2DGraphicsContext::popClipsTo (size_t depth)
{
	for (; clips > depth; --clips)
		target->PopAxisAlignedClip ();
}

void D2DGraphicsContext::save ()
{
	saved.push_back ({transform, clips});
}

void D2DGraphicsContext::restore ()
{
	if (saved.empty ())
		return;
	popClipsTo (saved.back ().clips);
	transform = saved.back ().transform;
	target->SetTransform (transform);
	saved.pop_back ();
}

void D2DGraphicsContext::clipRect (const CRect& rect)
{
	// Direct2D intersects the pushed clips; the current transformation applies to this one.
	target->PushAxisAlignedClip (rectF (rect), D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
	++clips;
}

void D2DGraphicsContext::translate (double dx, double dy)
{
	transform = D2D1::Matrix3x2F::Translation (static_cast<FLOAT> (dx), static_cast<FLOAT> (dy)) *
	            *D2D1::Matrix3x2F::ReinterpretBaseType (&transform);
	target->SetTransform (transform);
}

ID2D1Brush* D2DGraphicsContext::solidBrush (const CColor& color)
{
	if (brush)
		brush->SetColor (colorF (color));
	else
		target->CreateSolidColorBrush (colorF (color), brush.GetAddressOf ());
	return brush.Get ();
}

void D2DGraphicsContext::fillShape (const CRect& rect, double radius, ID2D1Brush* paint)
{
	if (!paint)
		return;
	if (radius > 0.)
		target->FillRoundedRectangle (roundedRect (rect, radius), paint);
	else
		target->FillRectangle (rectF (rect), paint);
}

void D2DGraphicsContext::fillRoundRect (const CRect& rect, double radius, const CColor& color)
{
	fillShape (rect, radius, solidBrush (color));
}

void D2DGraphicsContext::strokeRoundRect (const CRect& rect, double radius, const CColor& color, double lineWidth)
{
	ID2D1Brush* paint = solidBrush (color);
	if (!paint)
		return;
	if (radius > 0.)
		target->DrawRoundedRectangle (roundedRect (rect, radius), paint, static_cast<FLOAT> (lineWidth));
	else
		target->DrawRectangle (rectF (rect), paint, static_cast<FLOAT> (lineWidth));
}

void D2DGraphicsContext::fillEllipse (const CRect& rect, const CColor& color)
{
	if (ID2D1Brush* paint = solidBrush (color))
		target->FillEllipse (ellipseIn (rect), paint);
}

void D2DGraphicsContext::strokeEllipse (const CRect& rect, const CColor& color, double lineWidth)
{
	if (ID2D1Brush* paint = solidBrush (color))
		target->DrawEllipse (ellipseIn (rect), paint, static_cast<FLOAT> (lineWidth));
}

void D2DGraphicsContext::strokePolyline (const std::vector<CPoint>& points, const CColor& color, double lineWidth)
{
	// Wine's Direct2D draws every join of a stroked geometry as a miter, whatever the stroke style
	// says, so the stroke is drawn as its outline: a rectangle along each segment (flat ends) and a
	// disc at each inner point (round joins).
	if (points.size () < 2 || lineWidth <= 0.)
		return;
	if (color.alpha == 255)
		strokeOpaquePolyline (points, color, lineWidth);
	else
		strokePolylineAsOneGeometry (points, color, lineWidth);
}

// Opaque: each piece drawn on its own, overlaps do not show. Pieces of their own stay cheap where
// one geometry of many overlapping figures is not: Wine's Direct2D resolves the overlaps of a
// filled geometry in time that grows faster than the square of its figures (minutes for a curve
// of a thousand points).
void D2DGraphicsContext::strokeOpaquePolyline (const std::vector<CPoint>& points, const CColor& color, double lineWidth)
{
	ID2D1Brush* paint = solidBrush (color);
	if (!paint)
		return;
	const FLOAT half = static_cast<FLOAT> (lineWidth / 2.);
	D2D1::Matrix3x2F base;
	target->GetTransform (&base);
	forEachSegment (points, [&] (const CPoint& from, const CPoint& to, double length) {
		// The segment as a rectangle along the x axis, turned and moved onto it.
		const FLOAT cosine = static_cast<FLOAT> ((to.x - from.x) / length);
		const FLOAT sine = static_cast<FLOAT> ((to.y - from.y) / length);
		const D2D1::Matrix3x2F along (cosine, sine, -sine, cosine, static_cast<FLOAT> (from.x),
		                              static_cast<FLOAT> (from.y));
		target->SetTransform (along * base);
		target->FillRectangle (D2D1::RectF (0.f, -half, static_cast<FLOAT> (length), half), paint);
	});
	target->SetTransform (base);
	for (size_t i = 1; i + 1 < points.size (); ++i)
		target->FillEllipse (D2D1::Ellipse (pointF (points[i]), half, half), paint);
}

// Translucent: the outline as one geometry whose figures all turn the same way, so that the
// non-zero rule fills their union once, also where they overlap.
void D2DGraphicsContext::strokePolylineAsOneGeometry (const std::vector<CPoint>& points, const CColor& color,
                                                      double lineWidth)
{
	ComPtr<ID2D1Factory> factory;
	target->GetFactory (factory.GetAddressOf ());
	ComPtr<ID2D1PathGeometry> path;
	ComPtr<ID2D1GeometrySink> sink;
	if (!factory || FAILED (factory->CreatePathGeometry (path.GetAddressOf ())) ||
	    FAILED (path->Open (sink.GetAddressOf ())))
		return;
	sink->SetFillMode (D2D1_FILL_MODE_WINDING);
	const double half = lineWidth / 2.;
	forEachSegment (points, [&] (const CPoint& from, const CPoint& to, double length) {
		// Half the width across the segment: the rectangle's corners in one turning direction.
		const CPoint across ((from.y - to.y) * half / length, (to.x - from.x) * half / length);
		sink->BeginFigure (pointF (from + across), D2D1_FIGURE_BEGIN_FILLED);
		const D2D1_POINT_2F corners[] = {pointF (to + across), pointF (to - across), pointF (from - across)};
		sink->AddLines (corners, 3);
		sink->EndFigure (D2D1_FIGURE_END_CLOSED);
	});
	// Four cubic Béziers make a circle to within 0.03 % of its radius.
	const double k = 0.5523 * half;
	for (size_t i = 1; i + 1 < points.size (); ++i)
	{
		const CPoint& c = points[i];
		sink->BeginFigure (pointF (c + CPoint (half, 0.)), D2D1_FIGURE_BEGIN_FILLED);
		const D2D1_BEZIER_SEGMENT quarters[] = {
		    {pointF (c + CPoint (half, -k)), pointF (c + CPoint (k, -half)), pointF (c + CPoint (0., -half))},
		    {pointF (c + CPoint (-k, -half)), pointF (c + CPoint (-half, -k)), pointF (c + CPoint (-half, 0.))},
		    {pointF (c + CPoint (-half, k)), pointF (c + CPoint (-k, half)), pointF (c + CPoint (0., half))},
		    {pointF (c + CPoint (k, half)), pointF (c + CPoint (half, k)), pointF (c + CPoint (half, 0.))}};
		sink->AddBeziers (quarters, 4);
		sink->EndFigure (D2D1_FIGURE_END_CLOSED);
	}
	if (FAILED (sink->Close ()))
		return;
	if (ID2D1Brush* paint = solidBrush (color))
		target->FillGeometry (path.Get (), paint);
}

void D2DGraphicsContext::fillRoundRectGradient (const CRect& rect, double radius, const CColor& top,
                                                const CColor& bottom)
{
	// Interpolated in sRGB values (gamma 2.2), as cairo does.
	const D2D1_GRADIENT_STOP stops[] = {{0.f, colorF (top)}, {1.f, colorF (bottom)}};
	ComPtr<ID2D1GradientStopCollection> collection;
	ComPtr<ID2D1LinearGradientBrush> gradient;
	if (FAILED (target->CreateGradientStopCollection (stops, 2, D2D1_GAMMA_2_2, D2D1_EXTEND_MODE_CLAMP,
	                                                  collection.GetAddressOf ())) ||
	    FAILED (target->CreateLinearGradientBrush (
	        D2D1::LinearGradientBrushProperties (D2D1::Point2F (0.f, static_cast<FLOAT> (rect.top)),
	                                             D2D1::Point2F (0.f, static_cast<FLOAT> (rect.bottom))),
	        collection.Get (), gradient.GetAddressOf ())))
		return;
	fillShape (rect, radius, gradient.Get ());
}

void D2DGraphicsContext::drawBitmap (const IBitmap& bitmap, const CRect& rect, const CPoint& offset, float alpha)
{
	// A Direct2D build makes only Direct2D bitmaps.
	const auto& image = static_cast<const D2DBitmap&> (bitmap);
	IWICBitmap* pixels = image.getPixels ();
	if (!pixels)
		return;
	auto it = bitmaps.find (pixels);
	if (it == bitmaps.end ())
	{
		ComPtr<ID2D1Bitmap> copy;
		if (FAILED (target->CreateBitmapFromWicBitmap (pixels, nullptr, copy.GetAddressOf ())))
			return;
		it = bitmaps.emplace (pixels, std::make_pair (ComPtr<IWICBitmap> (pixels), copy)).first;
	}
	const CRect placed (rect.left - offset.x, rect.top - offset.y, rect.left - offset.x + image.getWidth (),
	                    rect.top - offset.y + image.getHeight ());
	target->PushAxisAlignedClip (rectF (rect), D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
	target->DrawBitmap (it->second.second.Get (), rectF (placed), alpha, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
	target->PopAxisAlignedClip ();
}

FontMetrics D2DGraphicsContext::getFontMetrics (const FontSpec& font)
{
	const DWriteFont face = dwriteFont (font);
	return {face.ascent, face.descent};
}

double D2DGraphicsContext::getTextWidth (const std::string& utf8, const FontSpec& font)
{
	auto layout = layoutText (utf8, font);
	DWRITE_TEXT_METRICS metrics {};
	if (!layout || FAILED (layout->GetMetrics (&metrics)))
		return 0.;
	return metrics.widthIncludingTrailingWhitespace;
}

void D2DGraphicsContext::drawText (const std::string& utf8, const CPoint& origin, const FontSpec& font,
                                   const CColor& color, bool antialias)
{
	auto layout = layoutText (utf8, font);
	if (!layout)
		return;
	// A layout is placed by its top left corner: up from the baseline by the first line's baseline.
	UINT32 lines = 0;
	layout->GetLineMetrics (nullptr, 0, &lines);
	std::vector<DWRITE_LINE_METRICS> lineMetrics (lines);
	double baseline = getFontMetrics (font).ascent;
	if (lines > 0 && SUCCEEDED (layout->GetLineMetrics (lineMetrics.data (), lines, &lines)))
		baseline = lineMetrics.front ().baseline;
	target->SetTextAntialiasMode (antialias ? D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE : D2D1_TEXT_ANTIALIAS_MODE_ALIASED);
	if (ID2D1Brush* paint = solidBrush (color))
		target->DrawTextLayout (pointF (CPoint (origin.x, origin.y - baseline)), layout.Get (), paint);
}

namespace {

// The windows' render target, bound to each WM_PAINT's device context in turn. Held from the heap
// and never destroyed: what is still in it when the module is unloaded without an exit is
// abandoned, never released by a static destructor under the loader lock.
struct PaintTarget
{
	std::mutex mutex;
	ComPtr<ID2D1DCRenderTarget> target;
};

PaintTarget& paintTarget ()
{
	static PaintTarget* instance = new PaintTarget;
	return *instance;
}

Win32PaintResult failed (std::string* error, const std::string& what, HRESULT result)
{
	fail (error, what, result);
	return Win32PaintResult::failed;
}

} // namespace

Win32PaintResult paintIntoDC (HDC hdc, const RECT& area, double scale,
                              const std::function<void (IGraphicsContext&)>& draw, std::string* error)
{
	PaintTarget& paint = paintTarget ();
	std::lock_guard<std::mutex> lock (paint.mutex);
	if (!paint.target)
	{
		auto factory = d2dFactory ();
		if (!factory)
			return failed (error, "cannot start Direct2D", E_FAIL);
		const auto properties = D2D1::RenderTargetProperties (
		    D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat (DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE),
		    96.f, 96.f);
		const HRESULT made = factory->CreateDCRenderTarget (&properties, paint.target.GetAddressOf ());
		if (FAILED (made))
			return failed (error, "cannot make a Direct2D target for the window", made);
	}
	const HRESULT bound = paint.target->BindDC (hdc, &area);
	if (FAILED (bound))
		return failed (error, "cannot bind Direct2D to the window's device context", bound);
	paint.target->BeginDraw ();
	paint.target->SetTransform (
	    D2D1::Matrix3x2F::Scale (static_cast<FLOAT> (scale), static_cast<FLOAT> (scale)) *
	    D2D1::Matrix3x2F::Translation (static_cast<FLOAT> (-area.left), static_cast<FLOAT> (-area.top)));
	// What the drawing leaves out is black, as in the X11 window's back buffer.
	paint.target->Clear (D2D1::ColorF (0.f, 0.f, 0.f, 1.f));
	{
		// The context's brush and bitmap copies belong to the target's device: they go with the
		// context, before the target may be let go below.
		D2DGraphicsContext context (paint.target.Get ());
		draw (context);
	}
	const HRESULT drawn = paint.target->EndDraw ();
	if (drawn == static_cast<HRESULT> (D2DERR_RECREATE_TARGET))
	{
		paint.target.Reset ();
		fail (error, "Direct2D lost its device", drawn);
		return Win32PaintResult::deviceLost;
	}
	if (FAILED (drawn))
		return failed (error, "Direct2D could not paint the window", drawn);
	return Win32PaintResult::painted;
}

void releasePaintTarget ()
{
	PaintTarget& paint = paintTarget ();
	std::lock_guard<std::mutex> lock (paint.mutex);
	paint.target.Reset ();
}

} // namespace Platform
} // namespace VSTGUI
