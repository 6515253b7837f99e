#include "hostplugframe.h"
#include "viewresize.h"

namespace QXHost {

using namespace Steinberg;

tresult PLUGIN_API HostPlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
	return resizeWindowToView (hostWindow, view, newSize);
}

// Views find the host's run loop by asking the frame for it.
tresult PLUGIN_API HostPlugFrame::queryInterface (const TUID queried, void** obj)
{
	QUERY_INTERFACE (queried, obj, FUnknown::iid, IPlugFrame)
	QUERY_INTERFACE (queried, obj, IPlugFrame::iid, IPlugFrame)
	if (FUnknownPrivate::iidEqual (queried, Linux::IRunLoop::iid))
		return loop->queryInterface (queried, obj);
	*obj = nullptr;
	return kNoInterface;
}

IMPLEMENT_REFCOUNT (HostPlugFrame)

} // namespace QXHost
