#include "viewsetup.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

namespace QXHost {

using namespace Steinberg;

std::optional<ViewRect> prepareView (IPlugView* view, FIDString platformType, const std::string& windowKind,
                                     double scale, std::string* error)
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
	return size;
}

} // namespace QXHost
