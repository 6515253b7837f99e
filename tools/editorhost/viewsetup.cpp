/*
 * Readies a view for attaching. It must support the platform type, and it gets the content scale
 * before its size is asked, so the size reflects that scale. With a zoom it is resized to its
 * nearest allowed size, and the size it then reports is what is returned. Every refusal returns
 * empty with a reason in error.
 */
#include "viewsetup.h"

#include "viewresize.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <cmath>

namespace QXHost {

using namespace Steinberg;

std::optional<ViewRect> prepareView (IPlugView* view, FIDString platformType, const std::string& windowKind,
                                     double scale, double zoomPercent, std::string* error)
{
	auto fail = [error] (const std::string& message) {
		if (error)
			*error = message;
		return std::nullopt;
	};
	if (!view)
		return fail ("there is no view to open");
	if (view->isPlatformTypeSupported (platformType) != kResultTrue)
		return fail ("the view cannot be embedded in " + windowKind);
	FUnknownPtr<IPlugViewContentScaleSupport> scaling (view);
	if (scaling && scale > 0.)
		scaling->setContentScaleFactor (static_cast<IPlugViewContentScaleSupport::ScaleFactor> (scale));

	ViewRect size;
	if (view->getSize (&size) != kResultTrue || size.getWidth () <= 0 || size.getHeight () <= 0)
		return fail ("the view has no size");
	if (zoomPercent > 0.)
	{
		// Example: a 600 x 400 view at 150 percent is asked for 900 x 600, which it may snap to
		// another allowed size.
		auto zoomed = allowedViewSize (view, static_cast<int> (std::lround (size.getWidth () * zoomPercent / 100.)),
		                               static_cast<int> (std::lround (size.getHeight () * zoomPercent / 100.)));
		if (!zoomed)
			return fail ("the view cannot be resized");
		if (view->onSize (&*zoomed) != kResultTrue || view->getSize (&size) != kResultTrue || size.getWidth () <= 0 ||
		    size.getHeight () <= 0)
			return fail ("the view did not take its new size");
	}
	return size;
}

} // namespace QXHost
