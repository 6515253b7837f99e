// The part of a window that waits to be repainted: a few pixel rectangles, overlapping ones merged.
#pragma once

#include <cstddef>
#include <vector>

namespace VSTGUI {
namespace Platform {
namespace X11 {

struct PixelRect
{
	int x {0};
	int y {0};
	int width {0};
	int height {0};

	bool empty () const { return width <= 0 || height <= 0; }
	int right () const { return x + width; }
	int bottom () const { return y + height; }
};

class DirtyRegion
{
public:
	// More rectangles than this collapse into their bounding box: painting a little more is
	// cheaper than painting many small areas one by one.
	static constexpr std::size_t kMaxRects = 8;

	// Adds a rectangle, clipped to the window's bounds.
	void add (PixelRect rect, int windowWidth, int windowHeight);
	bool empty () const { return rects.empty (); }
	// The rectangles to paint; the region is empty afterwards.
	std::vector<PixelRect> take ();
	void clear () { rects.clear (); }

private:
	std::vector<PixelRect> rects;
};

} // namespace X11
} // namespace Platform
} // namespace VSTGUI
