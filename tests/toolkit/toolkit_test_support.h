// Helpers shared by the toolkit and editor UI tests.
#pragma once

#include "vstgui.h"

#include <cairo/cairo.h>

#include <string>
#include <vector>

namespace QXTest {

using namespace VSTGUI;

// Records what a control tells its listeners, as short strings ("begin 3", "value 3 0.5", "end 3").
class RecordingListener : public IControlListener
{
public:
	std::vector<std::string> events;
	std::vector<float> values;

	void valueChanged (CControl* c) override
	{
		values.push_back (c->getValue ());
		events.push_back ("value " + std::to_string (c->getTag ()));
	}
	void controlBeginEdit (CControl* c) override { events.push_back ("begin " + std::to_string (c->getTag ())); }
	void controlEndEdit (CControl* c) override { events.push_back ("end " + std::to_string (c->getTag ())); }
	size_t count (const std::string& prefix) const
	{
		size_t n = 0;
		for (auto& e : events)
			n += e.compare (0, prefix.size (), prefix) == 0;
		return n;
	}
};

// A pixel of an ARGB32 image surface (premultiplied, as cairo stores it).
inline uint32_t pixelAt (cairo_surface_t* image, int x, int y)
{
	auto* data = cairo_image_surface_get_data (image);
	int stride = cairo_image_surface_get_stride (image);
	return reinterpret_cast<uint32_t*> (data + y * stride)[x];
}

// Number of pixels inside the rectangle (clipped to the image) that differ between two images.
inline int countDifferentPixels (cairo_surface_t* a, cairo_surface_t* b, const CRect& r)
{
	int w = cairo_image_surface_get_width (a);
	int h = cairo_image_surface_get_height (a);
	int n = 0;
	for (int y = std::max (0, static_cast<int> (r.top)); y < std::min (h, static_cast<int> (r.bottom)); ++y)
		for (int x = std::max (0, static_cast<int> (r.left)); x < std::min (w, static_cast<int> (r.right)); ++x)
			n += pixelAt (a, x, y) != pixelAt (b, x, y);
	return n;
}

// The view's rectangle in frame coordinates.
inline CRect frameRect (CView* view)
{
	CRect r = view->getViewSize ();
	CPoint p = r.getTopLeft ();
	view->localToFrame (p);
	return r.moveTo (p.x, p.y);
}

} // namespace QXTest
