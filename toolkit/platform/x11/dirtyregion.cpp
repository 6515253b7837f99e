/*
 * add clips each rectangle to the window, absorbs every stored rectangle it touches, and caps the
 * list at kMaxRects by collapsing everything into one bounding box. take hands the list over and
 * leaves the region empty.
 */
#include "dirtyregion.h"

#include <algorithm>

namespace VSTGUI {
namespace Platform {
namespace X11 {
namespace {

bool touches (const PixelRect& a, const PixelRect& b)
{
	// The comparisons are inclusive, so rectangles that only share an edge or a corner still
	// merge.
	return a.x <= b.right () && b.x <= a.right () && a.y <= b.bottom () && b.y <= a.bottom ();
}

PixelRect unite (const PixelRect& a, const PixelRect& b)
{
	const int left = std::min (a.x, b.x);
	const int top = std::min (a.y, b.y);
	return {left, top, std::max (a.right (), b.right ()) - left, std::max (a.bottom (), b.bottom ()) - top};
}

} // namespace

void DirtyRegion::add (PixelRect rect, int windowWidth, int windowHeight)
{
	const int left = std::max (rect.x, 0);
	const int top = std::max (rect.y, 0);
	// Example: {-5, 10, 20, 20} in a 100x25 window clips to {0, 10, 15, 15}, and anything wholly
	// outside ends up empty.
	rect = {left, top, std::min (rect.right (), windowWidth) - left, std::min (rect.bottom (), windowHeight) - top};
	if (rect.empty ())
		return;

	// A merged rectangle may now touch others: keep absorbing until none does.
	for (auto it = rects.begin (); it != rects.end ();)
	{
		if (touches (*it, rect))
		{
			rect = unite (*it, rect);
			rects.erase (it);
			it = rects.begin ();
		}
		else
			++it;
	}
	rects.push_back (rect);

	if (rects.size () > kMaxRects)
	{
		PixelRect all = rects.front ();
		for (const auto& r : rects)
			all = unite (all, r);
		rects.assign (1, all);
	}
}

std::vector<PixelRect> DirtyRegion::take ()
{
	std::vector<PixelRect> result;
	result.swap (rects);
	return result;
}

} // namespace X11
} // namespace Platform
} // namespace VSTGUI
