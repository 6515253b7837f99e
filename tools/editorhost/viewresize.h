// The host's answer to a view that asks for a new size (IPlugFrame::resizeView), the same on every
// platform: the host window's client area takes the size, then the view is told.
#pragma once

#include "pluginterfaces/gui/iplugview.h"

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

} // namespace QXHost
