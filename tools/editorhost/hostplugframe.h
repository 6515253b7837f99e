// The host's side of an embedded editor (IPlugFrame): resizes the host window when the view asks,
// and hands out the host's run loop to views that query it.
#pragma once

#include "hostrunloop.h"
#include "hostwindow.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

namespace QXHost {

class HostPlugFrame : public Steinberg::IPlugFrame
{
public:
	HostPlugFrame (HostWindow& window, HostRunLoop* runLoop) : hostWindow (window), loop (runLoop) { FUNKNOWN_CTOR }
	virtual ~HostPlugFrame () = default;

	Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

	DECLARE_FUNKNOWN_METHODS

private:
	HostWindow& hostWindow;
	Steinberg::IPtr<HostRunLoop> loop;
};

} // namespace QXHost
