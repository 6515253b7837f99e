#include "pollloop.h"

#include <poll.h>

#include <algorithm>
#include <vector>

namespace QXHost {

void PollLoop::watch (int fd, Callback onReadable)
{
	watches[fd] = std::move (onReadable);
}

void PollLoop::unwatch (int fd)
{
	watches.erase (fd);
}

PollLoop::TimerId PollLoop::addTimer (uint32_t periodMs, Callback onTick)
{
	const std::chrono::milliseconds period (std::max<uint32_t> (periodMs, 1));
	timers[++lastTimerId] = Timer {period, Clock::now () + period, std::move (onTick)};
	return lastTimerId;
}

void PollLoop::removeTimer (TimerId id)
{
	timers.erase (id);
}

int PollLoop::runOnce (int maxWaitMs)
{
	auto timeout = std::chrono::milliseconds (std::max (maxWaitMs, 0));
	const auto now = Clock::now ();
	// Rounded up: a timer due in less than a millisecond is waited for, not polled for with no
	// wait again and again until it is due.
	for (const auto& entry : timers)
		timeout = std::min (timeout, std::chrono::ceil<std::chrono::milliseconds> (
		                                 std::max (entry.second.due - now, Clock::duration::zero ())));

	std::vector<pollfd> fds;
	for (const auto& entry : watches)
		fds.push_back ({entry.first, POLLIN, 0});
	int ran = 0;
	const int ready = ::poll (fds.data (), fds.size (), static_cast<int> (timeout.count ()));
	if (ready > 0)
	{
		for (const auto& p : fds)
		{
			if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
				continue;
			// An earlier callback may have removed this watch: look it up afresh.
			auto it = watches.find (p.fd);
			if (it == watches.end ())
				continue;
			auto callback = it->second; // the callback may unwatch (and so destroy) itself
			callback ();
			++ran;
		}
	}
	return ran + runDueTimers ();
}

int PollLoop::runDueTimers ()
{
	int ran = 0;
	const auto now = Clock::now ();
	std::vector<TimerId> due;
	for (const auto& entry : timers)
		if (entry.second.due <= now)
			due.push_back (entry.first);
	for (auto id : due)
	{
		auto it = timers.find (id);
		if (it == timers.end ())
			continue;
		// Keep the timer's rhythm; a loop that fell behind skips the ticks it missed.
		it->second.due += it->second.period;
		if (it->second.due <= now)
			it->second.due = now + it->second.period;
		auto callback = it->second.onTick;
		callback ();
		++ran;
	}
	return ran;
}

} // namespace QXHost
