#include "cvstguitimer.h"

#include <algorithm>
#include <vector>

namespace VSTGUI {
namespace {

struct TimerRegistry
{
	Platform::IEventLoop* loop {nullptr};
	std::vector<CVSTGUITimer*> running;
};

TimerRegistry& registry ()
{
	static TimerRegistry r;
	return r;
}

} // namespace

Platform::IEventLoop* setTimerEventLoop (Platform::IEventLoop* loop)
{
	auto& r = registry ();
	Platform::IEventLoop* previous = r.loop;
	if (previous == loop)
		return previous;
	r.loop = loop;
	// Running timers move to the new loop (or wait, unfired, while there is none).
	auto copy = r.running;
	for (CVSTGUITimer* timer : copy)
		timer->rebind (previous, loop);
	return previous;
}

Platform::IEventLoop* getTimerEventLoop ()
{
	return registry ().loop;
}

CVSTGUITimer::CVSTGUITimer (const CallbackFunc& cb, uint32_t period, bool doStart) : callback (cb), fireTime (period)
{
	if (doStart)
		start ();
}

CVSTGUITimer::~CVSTGUITimer () noexcept
{
	stop ();
}

bool CVSTGUITimer::start ()
{
	if (running)
		return timerId != 0;
	running = true;
	registry ().running.push_back (this);
	rebind (nullptr, registry ().loop);
	return timerId != 0;
}

bool CVSTGUITimer::stop ()
{
	if (!running)
		return false;
	running = false;
	auto& list = registry ().running;
	list.erase (std::remove (list.begin (), list.end (), this), list.end ());
	if (loop && timerId)
		loop->stopTimer (timerId);
	loop = nullptr;
	timerId = 0;
	return true;
}

bool CVSTGUITimer::setFireTime (uint32_t newFireTime)
{
	if (newFireTime == fireTime)
		return true;
	fireTime = newFireTime;
	if (running)
	{
		stop ();
		start ();
	}
	return true;
}

void CVSTGUITimer::rebind (Platform::IEventLoop* oldLoop, Platform::IEventLoop* newLoop)
{
	if (!running)
		return;
	if (loop && timerId)
		loop->stopTimer (timerId);
	timerId = 0;
	loop = newLoop;
	if (loop)
		timerId = loop->startTimer (fireTime, [this] () { fire (); });
}

void CVSTGUITimer::fire ()
{
	if (!running)
		return;
	// The callback may drop the last reference of this timer: keep it alive until it returns.
	remember ();
	if (callback)
		callback (this);
	forget ();
}

} // namespace VSTGUI
