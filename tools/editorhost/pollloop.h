// A single-threaded event loop over poll(2): file descriptors to watch and periodic timers.
// Callbacks may add or remove watches and timers, their own included.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

namespace QXHost {

class PollLoop
{
public:
	using Callback = std::function<void ()>;
	using TimerId = uint64_t;
	using Clock = std::chrono::steady_clock;

	// One callback per descriptor; watching it again replaces the callback.
	void watch (int fd, Callback onReadable);
	void unwatch (int fd);

	// The first tick comes periodMs after the call. Never returns 0.
	TimerId addTimer (uint32_t periodMs, Callback onTick);
	void removeTimer (TimerId id);

	bool idle () const { return watches.empty () && timers.empty (); }

	// Waits at most maxWaitMs for a readable descriptor or a due timer and runs what is ready.
	// Returns how many callbacks ran.
	int runOnce (int maxWaitMs);

private:
	struct Timer
	{
		std::chrono::milliseconds period;
		Clock::time_point due;
		Callback onTick;
	};

	int runDueTimers ();

	std::map<int, Callback> watches;
	std::map<TimerId, Timer> timers;
	TimerId lastTimerId {0};
};

} // namespace QXHost
