// The run loop that the editor's window and timers need (Linux::IRunLoop), served from the LV2
// host's idle calls (ui:idleInterface) instead of a loop of its own: each idle call runs the handlers
// of the descriptors that are readable now and the timers whose time has come, then returns at
// once. Nothing here waits or starts a thread.
#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <vector>

namespace QXLV2 {

class IdleRunLoop : public Steinberg::Linux::IRunLoop
{
public:
	using Clock = std::chrono::steady_clock;

	IdleRunLoop () { FUNKNOWN_CTOR }
	virtual ~IdleRunLoop () {FUNKNOWN_DTOR}

	Steinberg::tresult PLUGIN_API
	    registerEventHandler (Steinberg::Linux::IEventHandler* handler, Steinberg::Linux::FileDescriptor fd) override;
	Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
	Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
	                                             Steinberg::Linux::TimerInterval milliseconds) override;
	Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

	// One idle call: readable descriptors' handlers, then the timers due at `now` (each at most
	// once; its next call one interval after this one, so that a host idling slowly gets no burst).
	void serve (Clock::time_point now = Clock::now ());

	// What is registered and not yet unregistered.
	size_t getNbEventHandlers () const { return watches.size (); }
	size_t getNbTimers () const { return timers.size (); }

	DECLARE_FUNKNOWN_METHODS

private:
	struct Watch
	{
		Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
		int fd;
	};
	struct Timer
	{
		Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
		Clock::duration interval;
		Clock::time_point due;
	};
	bool isWatched (Steinberg::Linux::IEventHandler* handler, int fd) const;
	Timer* findTimer (Steinberg::Linux::ITimerHandler* handler);

	std::vector<Watch> watches;
	std::vector<Timer> timers;
};

} // namespace QXLV2
