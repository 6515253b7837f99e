// Timers (VSTGUI's CVSTGUITimer), reference counted, without threads of their own.
//
// Every timer runs on one process-wide timer source, a Platform::IEventLoop: the editor installs the
// host's loop when it opens (setTimerEventLoop) and takes it away when it closes; tests install a
// ManualEventLoop whose clock they advance. Running timers move over when the loop changes; while
// no loop is installed a timer keeps its running state but never fires (start still succeeds and
// returns false to say that nothing drives it).
#pragma once

#include "../platform/platformwindow.h"
#include "vstguibase.h"

#include <functional>

namespace VSTGUI {

// Installs the loop that drives every timer (null: none); returns the previous one.
Platform::IEventLoop* setTimerEventLoop (Platform::IEventLoop* loop);
Platform::IEventLoop* getTimerEventLoop ();

// Installs a loop for the scope's lifetime and puts the previous one back afterwards.
class TimerEventLoopScope
{
public:
	explicit TimerEventLoopScope (Platform::IEventLoop* loop) : previous (setTimerEventLoop (loop)) {}
	~TimerEventLoopScope () { setTimerEventLoop (previous); }
	TimerEventLoopScope (const TimerEventLoopScope&) = delete;
	TimerEventLoopScope& operator= (const TimerEventLoopScope&) = delete;

private:
	Platform::IEventLoop* previous;
};

class CVSTGUITimer : public CBaseObject
{
public:
	using CallbackFunc = std::function<void (CVSTGUITimer*)>;

	// fireTime: period in milliseconds; the first call comes one period after start.
	CVSTGUITimer (const CallbackFunc& callback, uint32_t fireTime = 100, bool doStart = true);
	~CVSTGUITimer () noexcept override;

	// True when a loop drives the timer now (it is running either way).
	bool start ();
	// Stops; true when it was running.
	bool stop ();
	// Changes the period (restarts a running timer).
	bool setFireTime (uint32_t newFireTime);
	uint32_t getFireTime () const { return fireTime; }
	bool isRunning () const { return running; }

	// Used by the loop registry: (re)binds to a loop.
	void rebind (Platform::IEventLoop* oldLoop, Platform::IEventLoop* newLoop);

private:
	void fire ();

	CallbackFunc callback;
	uint32_t fireTime;
	bool running {false};
	Platform::IEventLoop::TimerId timerId {0};
	Platform::IEventLoop* loop {nullptr};
};

} // namespace VSTGUI
