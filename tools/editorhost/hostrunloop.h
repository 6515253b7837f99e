// The host's run loop as a plug-in sees it (Linux::IRunLoop): event handlers for descriptors and
// timer handlers, served by the host's poll loop on its one thread.
#pragma once

#include "pollloop.h"

#include "pluginterfaces/gui/iplugview.h"

#include <map>

namespace QXHost {

class HostRunLoop : public Steinberg::Linux::IRunLoop
{
public:
	explicit HostRunLoop (PollLoop& loop) : pollLoop (loop) { FUNKNOWN_CTOR }
	virtual ~HostRunLoop ();

	Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
	                                                    Steinberg::Linux::FileDescriptor fd) override;
	Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
	Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
	                                             Steinberg::Linux::TimerInterval milliseconds) override;
	Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

	// What the plug-in has registered and not yet unregistered.
	size_t getNbEventHandlers () const { return eventHandlers.size (); }
	size_t getNbTimers () const { return timers.size (); }

	DECLARE_FUNKNOWN_METHODS

private:
	PollLoop& pollLoop;
	// Each registration holds a reference to its handler until it is unregistered.
	std::multimap<Steinberg::Linux::IEventHandler*, int> eventHandlers;
	std::multimap<Steinberg::Linux::ITimerHandler*, PollLoop::TimerId> timers;
};

} // namespace QXHost
