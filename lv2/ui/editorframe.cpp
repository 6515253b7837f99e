/*
 * Connects the editor view to the LV2 host. The view's size requests go to ui:resize, and a query
 * for Linux::IRunLoop returns the run loop served from idle calls. The view is resized only after
 * the host accepts the size.
 */
#include "editorframe.h"

namespace QXLV2 {

using namespace Steinberg;

IMPLEMENT_REFCOUNT (EditorFrame)

EditorFrame::EditorFrame (IdleRunLoop* loop, const LV2UI_Resize* r)
: runLoop (loop), resize (r) {FUNKNOWN_CTOR}

  tresult PLUGIN_API EditorFrame::queryInterface (const TUID queried, void** obj)
{
	QUERY_INTERFACE (queried, obj, FUnknown::iid, IPlugFrame)
	QUERY_INTERFACE (queried, obj, IPlugFrame::iid, IPlugFrame)
	if (FUnknownPrivate::iidEqual (queried, Linux::IRunLoop::iid) && runLoop)
	{
		runLoop->addRef ();
		*obj = static_cast<Linux::IRunLoop*> (runLoop.get ());
		return kResultOk;
	}
	*obj = nullptr;
	return kNoInterface;
}

bool EditorFrame::tellHostSize (int width, int height)
{
	// A host without ui:resize, or a zero size, counts as refused, so resizeView leaves the view
	// as it was.
	return resize && resize->ui_resize && width > 0 && height > 0 &&
	       resize->ui_resize (resize->handle, width, height) == 0;
}

tresult PLUGIN_API EditorFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
	if (!view || !newSize)
		return kInvalidArgument;
	if (!tellHostSize (newSize->getWidth (), newSize->getHeight ()))
		return kResultFalse;
	view->onSize (newSize);
	return kResultTrue;
}

} // namespace QXLV2
