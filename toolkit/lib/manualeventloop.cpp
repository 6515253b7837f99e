#include "manualeventloop.h"

namespace VSTGUI {

bool ManualEventLoop::watchFileDescriptor (int fd, Callback onReadable)
{
	descriptors[fd] = std::move (onReadable);
	return true;
}

void ManualEventLoop::unwatchFileDescriptor (int fd)
{
	descriptors.erase (fd);
}

bool ManualEventLoop::signalDescriptor (int fd)
{
	auto it = descriptors.find (fd);
	if (it == descriptors.end ())
		return false;
	Callback callback = it->second;
	callback ();
	return true;
}

Platform::IEventLoop::TimerId ManualEventLoop::startTimer (uint32_t periodMs, Callback onTick)
{
	if (periodMs == 0 || !onTick)
		return 0;
	TimerId id = nextId++;
	timers[id] = Timer {periodMs, clock + periodMs, std::move (onTick)};
	return id;
}

void ManualEventLoop::stopTimer (TimerId id)
{
	timers.erase (id);
}

void ManualEventLoop::advance (uint64_t milliseconds)
{
	const uint64_t end = clock + milliseconds;
	for (;;)
	{
		// The earliest due timer (ids grow with start order, so ties go to the older one).
		auto next = timers.end ();
		for (auto it = timers.begin (); it != timers.end (); ++it)
			if (it->second.due <= end && (next == timers.end () || it->second.due < next->second.due))
				next = it;
		if (next == timers.end ())
			break;
		clock = next->second.due;
		next->second.due += next->second.period;
		// Copy: the callback may stop (erase) this timer.
		Callback callback = next->second.onTick;
		callback ();
	}
	clock = end;
}

} // namespace VSTGUI
