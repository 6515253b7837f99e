// An event loop whose clock is advanced by hand: for tests (and for anything that wants to drive
// the toolkit's timers without a window system). File descriptors are recorded, not polled.
#pragma once

#include "../platform/platformwindow.h"

#include <cstdint>
#include <map>

namespace VSTGUI {

class ManualEventLoop : public Platform::IEventLoop
{
public:
	bool watchFileDescriptor (int fd, Callback onReadable) override;
	void unwatchFileDescriptor (int fd) override;
	TimerId startTimer (uint32_t periodMs, Callback onTick) override;
	void stopTimer (TimerId id) override;

	// Moves the clock forward, firing every due tick in time order (ties: in start order). A timer
	// stopped or started from a callback is honoured at once.
	void advance (uint64_t milliseconds);
	uint64_t now () const { return clock; }
	size_t getNbTimers () const { return timers.size (); }
	size_t getNbWatchedDescriptors () const { return descriptors.size (); }
	// Calls the callback of a watched descriptor (false when it is not watched).
	bool signalDescriptor (int fd);

private:
	struct Timer
	{
		uint32_t period;
		uint64_t due;
		Callback onTick;
	};
	uint64_t clock {0};
	TimerId nextId {1};
	std::map<TimerId, Timer> timers;
	std::map<int, Callback> descriptors;
};

} // namespace VSTGUI
