// Helpers shared by the toolkit and editor UI tests.
#pragma once

#include "vstgui.h"

#include <algorithm>
#include <memory>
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

using ImagePtr = std::unique_ptr<Platform::IImage>;

// A pixel of an offscreen image (premultiplied ARGB).
inline uint32_t pixelAt (const ImagePtr& image, int x, int y)
{
	return image->getPixel (x, y);
}

// Number of pixels inside the rectangle (clipped to the image) that differ between two images.
inline int countDifferentPixels (const ImagePtr& a, const ImagePtr& b, const CRect& r)
{
	const int w = a->getWidth ();
	const int h = a->getHeight ();
	int n = 0;
	for (int y = std::max (0, static_cast<int> (r.top)); y < std::min (h, static_cast<int> (r.bottom)); ++y)
		for (int x = std::max (0, static_cast<int> (r.left)); x < std::min (w, static_cast<int> (r.right)); ++x)
			n += a->getPixel (x, y) != b->getPixel (x, y);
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
