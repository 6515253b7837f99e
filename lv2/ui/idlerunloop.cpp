/*
 * Runs the editor's descriptor handlers and timers from the host's idle calls. Both are kept in
 * vectors that hold references to the handlers. serve polls all descriptors once without waiting,
 * calls the handlers of the ready ones, and then fires each due timer. A handler may unregister
 * itself or others while it runs. Unregistering removes every entry of that handler.
 */
#include "idlerunloop.h"

#include <poll.h>

#include <algorithm>

namespace QXLV2 {

using namespace Steinberg;

IMPLEMENT_FUNKNOWN_METHODS (IdleRunLoop, Linux::IRunLoop, Linux::IRunLoop::iid)

tresult PLUGIN_API IdleRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
	if (!handler || fd < 0)
		return kInvalidArgument;
	// The same handler may be registered for several descriptors, and each is kept.
	watches.push_back ({handler, fd});
	return kResultTrue;
}

tresult PLUGIN_API IdleRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
	const auto end = std::remove_if (watches.begin (), watches.end (),
	                                 [handler] (const Watch& watch) { return watch.handler == handler; });
	// When nothing matched, remove_if returns the end and the call reports false.
	if (end == watches.end ())
		return kResultFalse;
	watches.erase (end, watches.end ());
	return kResultTrue;
}

tresult PLUGIN_API IdleRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
	if (!handler)
		return kInvalidArgument;
	// Intervals are at least 1 ms: a request of 0 becomes 1. The first call comes one interval
	// after registering.
	const Clock::duration interval = std::chrono::milliseconds (std::max<Linux::TimerInterval> (milliseconds, 1));
	timers.push_back ({handler, interval, Clock::now () + interval});
	return kResultTrue;
}

tresult PLUGIN_API IdleRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
	const auto end = std::remove_if (timers.begin (), timers.end (),
	                                 [handler] (const Timer& timer) { return timer.handler == handler; });
	if (end == timers.end ())
		return kResultFalse;
	timers.erase (end, timers.end ());
	return kResultTrue;
}

bool IdleRunLoop::isWatched (Linux::IEventHandler* handler, int fd) const
{
	return std::any_of (watches.begin (), watches.end (),
	                    [&] (const Watch& watch) { return watch.handler == handler && watch.fd == fd; });
}

IdleRunLoop::Timer* IdleRunLoop::findTimer (Linux::ITimerHandler* handler)
{
	auto it = std::find_if (timers.begin (), timers.end (),
	                        [handler] (const Timer& timer) { return timer.handler == handler; });
	return it == timers.end () ? nullptr : &*it;
}

void IdleRunLoop::serve (Clock::time_point now)
{
	// Handlers may register and unregister while they run: each works on a copy of the lists and
	// calls only what is still registered.
	if (!watches.empty ())
	{
		std::vector<pollfd> fds;
		for (const Watch& watch : watches)
			fds.push_back ({watch.fd, POLLIN, 0});
		const std::vector<Watch> polled = watches;
		// With a timeout of 0, poll returns at once. A hang-up or an error also calls the handler,
		// so that it can see the descriptor's end.
		if (::poll (fds.data (), fds.size (), 0) > 0)
			for (size_t i = 0; i < polled.size (); ++i)
				if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && isWatched (polled[i].handler, polled[i].fd))
					polled[i].handler->onFDIsSet (polled[i].fd);
	}

	std::vector<IPtr<Linux::ITimerHandler>> due;
	for (Timer& timer : timers)
		if (timer.due <= now)
		{
			// The next time counts from now, not from the old due time. With an interval of 10 ms,
			// due at 100 and served at 135, the next call comes at 145: one call, not four.
			timer.due = now + timer.interval;
			due.push_back (timer.handler);
		}
	for (auto& handler : due)
		if (findTimer (handler))
			handler->onTimer ();
}

} // namespace QXLV2
