// The host side of the editor view inside the LV2 UI (IPlugFrame): the view's requests to change
// its size go to the host's ui:resize feature, and the run loop it asks for (Linux::IRunLoop,
// through this frame as a VST 3 host offers it) is the one served from the host's idle calls.
#pragma once

#include "idlerunloop.h"

#include "pluginterfaces/gui/iplugview.h"

#include <lv2/ui/ui.h>

namespace QXLV2 {

class EditorFrame : public Steinberg::IPlugFrame
{
public:
	// resize may be null (a host without ui:resize).
	EditorFrame (IdleRunLoop* runLoop, const LV2UI_Resize* resize);
	virtual ~EditorFrame () { FUNKNOWN_DTOR }

	// Tells the host the size, as the view asked or as it is at the start.
	bool tellHostSize (int width, int height);

	Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

	// IPlugFrame, and the run loop.
	DECLARE_FUNKNOWN_METHODS

private:
	Steinberg::IPtr<IdleRunLoop> runLoop;
	const LV2UI_Resize* resize;
};

} // namespace QXLV2
