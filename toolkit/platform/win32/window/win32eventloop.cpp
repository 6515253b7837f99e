/*
 * Win32EventLoop forwards everything to Timers, which owns a hidden message-only window and a map
 * from timer ids to callbacks. Each id is also passed to SetTimer as the window's timer id, so a
 * WM_TIMER's wParam leads straight back to its callback. Ids count up from 1, and 0 reports a
 * failed start. Destroying the loop kills every running timer before its window goes.
 */
#include "win32eventloop.h"
#include "win32windowclass.h"

#include <map>
#include <memory>

namespace VSTGUI {
namespace Platform {

class Win32EventLoop::Timers final : public Win32::MessageHandler
{
public:
	// If creation fails, window stays null and the reason is kept in error; every later start then
	// returns 0.
	Timers () { window = Win32::createWindow (*this, 0, HWND_MESSAGE, 0, 0, &error); }

	~Timers () override
	{
		if (window)
			for (const auto& entry : callbacks)
				KillTimer (window, static_cast<UINT_PTR> (entry.first));
		Win32::destroyWindow (window);
	}

	TimerId start (uint32_t periodMs, Callback onTick)
	{
		if (!window)
			return 0;
		// The id is taken before SetTimer, so a failed start still uses one up.
		const TimerId id = ++lastId;
		if (!SetTimer (window, static_cast<UINT_PTR> (id), periodMs, nullptr))
			return 0;
		callbacks[id] = std::make_shared<Callback> (std::move (onTick));
		return id;
	}

	void stop (TimerId id)
	{
		// Unknown or already stopped ids do nothing, and no KillTimer is sent for them.
		if (callbacks.erase (id) != 0)
			KillTimer (window, static_cast<UINT_PTR> (id));
	}

	LRESULT handleMessage (HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
	{
		if (message != WM_TIMER)
			return DefWindowProcW (hwnd, message, wParam, lParam);
		// A tick already queued for a timer that was stopped since finds no callback. The callback
		// is held while it runs: it may stop its own timer, or end the loop.
		const auto found = callbacks.find (static_cast<TimerId> (wParam));
		if (found != callbacks.end ())
		{
			const auto callback = found->second;
			(*callback) ();
		}
		return 0;
	}

	HWND window {nullptr};
	std::string error;

private:
	std::map<TimerId, std::shared_ptr<Callback>> callbacks;
	TimerId lastId {0};
};

Win32EventLoop::Win32EventLoop () : timers (std::make_unique<Timers> ())
{}

Win32EventLoop::~Win32EventLoop () = default;

bool Win32EventLoop::valid () const
{
	return timers->window != nullptr;
}

const std::string& Win32EventLoop::error () const
{
	return timers->error;
}

IEventLoop::TimerId Win32EventLoop::startTimer (uint32_t periodMs, Callback onTick)
{
	return timers->start (periodMs, std::move (onTick));
}

void Win32EventLoop::stopTimer (TimerId id)
{
	timers->stop (id);
}

} // namespace Platform
} // namespace VSTGUI
