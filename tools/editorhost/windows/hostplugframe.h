// The host's side of an embedded editor on Windows (IPlugFrame): resizes the host window's client
// area when the view asks. There is no run loop to hand out: the view's window lives on the
// host's message loop.
#pragma once

#include "hostwindow.h"

#include "pluginterfaces/gui/iplugview.h"

namespace QXHost {

class HostPlugFrame : public Steinberg::IPlugFrame
{
public:
	explicit HostPlugFrame (HostWindow& window) : hostWindow (window) { FUNKNOWN_CTOR }
	virtual ~HostPlugFrame () = default;

	Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

	DECLARE_FUNKNOWN_METHODS

private:
	HostWindow& hostWindow;
};

} // namespace QXHost
