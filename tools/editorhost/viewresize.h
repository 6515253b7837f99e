// The host's answer to a view that asks for a new size (IPlugFrame::resizeView), the same on every
// platform: the host window's client area takes the size, then the view is told. And the host's
// own resizing of a resizable view (a user dragging the window's corner): the view's nearest
// allowed size to the one wanted, which the window takes before the view is told.
#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <optional>
#include <utility>

namespace QXHost {

template <typename Window>
Steinberg::tresult resizeWindowToView (Window& window, Steinberg::IPlugView* view, Steinberg::ViewRect* newSize)
{
	if (!view || !newSize || newSize->getWidth () <= 0 || newSize->getHeight () <= 0)
		return Steinberg::kInvalidArgument;
	window.resize (newSize->getWidth (), newSize->getHeight ());
	view->onSize (newSize);
	return Steinberg::kResultTrue;
}

// The size the view allows nearest to width x height; empty when it cannot be resized.
inline std::optional<Steinberg::ViewRect> allowedViewSize (Steinberg::IPlugView* view, int width, int height)
{
	if (!view || view->canResize () != Steinberg::kResultTrue)
		return std::nullopt;
	Steinberg::ViewRect size (0, 0, width, height);
	if (view->checkSizeConstraint (&size) != Steinberg::kResultTrue || size.getWidth () <= 0 || size.getHeight () <= 0)
		return std::nullopt;
	return size;
}

// Resizes the window and the view to the allowed size nearest to width x height; false (nothing
// changed) for a view that cannot be resized.
template <typename Window>
bool resizeViewAndWindow (Window& window, Steinberg::IPlugView* view, int width, int height)
{
	auto size = allowedViewSize (view, width, height);
	if (!size)
		return false;
	window.resize (size->getWidth (), size->getHeight ());
	return view->onSize (&*size) == Steinberg::kResultTrue;
}

// Lets the window follow a user's resizing of the view: the window takes the view's allowed size
// nearest to the one dragged, between the smallest and largest, and the view is told. A view that
// cannot be resized keeps the window's size.
template <typename Window>
void followUserResizing (Window& window, Steinberg::IPlugView* view)
{
	const auto smallest = allowedViewSize (view, 1, 1);
	const auto largest = allowedViewSize (view, 1 << 20, 1 << 20);
	if (!smallest || !largest)
		return;
	typename Window::UserResize handlers;
	handlers.minWidth = smallest->getWidth ();
	handlers.minHeight = smallest->getHeight ();
	handlers.maxWidth = largest->getWidth ();
	handlers.maxHeight = largest->getHeight ();
	handlers.constrain = [view] (int& width, int& height) {
		const auto size = allowedViewSize (view, width, height);
		if (!size)
			return false;
		width = size->getWidth ();
		height = size->getHeight ();
		return true;
	};
	handlers.resized = [view] (int width, int height) {
		Steinberg::ViewRect size (0, 0, width, height);
		view->onSize (&size);
	};
	window.setUserResize (std::move (handlers));
}

} // namespace QXHost
