#include "hostplugframe.h"
#include "viewresize.h"

namespace QXHost {

using namespace Steinberg;

tresult PLUGIN_API HostPlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
	return resizeWindowToView (hostWindow, view, newSize);
}

IMPLEMENT_FUNKNOWN_METHODS (HostPlugFrame, IPlugFrame, IPlugFrame::iid)

} // namespace QXHost
