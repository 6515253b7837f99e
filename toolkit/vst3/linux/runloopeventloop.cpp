#include "runloopeventloop.h"

#include <atomic>

namespace VSTGUI {

using namespace Steinberg;

// One registration with the host: a descriptor handler or a timer handler that calls back.
class RunLoopEventLoop::Handler final : public Linux::IEventHandler, public Linux::ITimerHandler
{
public:
	explicit Handler (Callback c) : callback (std::move (c)) {}

	// After unregistering: a host that still calls (from a copy of its list) reaches nothing.
	void disarm () { callback = nullptr; }

	void PLUGIN_API onFDIsSet (Linux::FileDescriptor) override { run (); }
	void PLUGIN_API onTimer () override { run (); }

	tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
	{
		QUERY_INTERFACE (queried, obj, FUnknown::iid, Linux::IEventHandler)
		QUERY_INTERFACE (queried, obj, Linux::IEventHandler::iid, Linux::IEventHandler)
		QUERY_INTERFACE (queried, obj, Linux::ITimerHandler::iid, Linux::ITimerHandler)
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return ++refCount; }
	uint32 PLUGIN_API release () override
	{
		const uint32 left = --refCount;
		if (left == 0)
			delete this;
		return left;
	}

private:
	void run ()
	{
		// The callback may unregister this handler, which drops references to it and its function.
		IPtr<Handler> keepAlive (this);
		if (auto call = callback)
			call ();
	}

	Callback callback;
	std::atomic<uint32> refCount {1};
};

RunLoopEventLoop::RunLoopEventLoop (Linux::IRunLoop* loop) : runLoop (loop)
{}

RunLoopEventLoop::~RunLoopEventLoop ()
{
	while (!descriptors.empty ())
		unwatchFileDescriptor (descriptors.begin ()->first);
	while (!timers.empty ())
		stopTimer (timers.begin ()->first);
}

bool RunLoopEventLoop::watchFileDescriptor (int fd, Callback onReadable)
{
	unwatchFileDescriptor (fd);
	auto handler = owned (new Handler (std::move (onReadable)));
	if (!runLoop || runLoop->registerEventHandler (static_cast<Linux::IEventHandler*> (handler), fd) != kResultTrue)
		return false;
	descriptors[fd] = handler;
	return true;
}

void RunLoopEventLoop::unwatchFileDescriptor (int fd)
{
	auto it = descriptors.find (fd);
	if (it == descriptors.end ())
		return;
	auto handler = it->second;
	descriptors.erase (it);
	handler->disarm ();
	runLoop->unregisterEventHandler (static_cast<Linux::IEventHandler*> (handler));
}

Platform::IEventLoop::TimerId RunLoopEventLoop::startTimer (uint32_t periodMs, Callback onTick)
{
	auto handler = owned (new Handler (std::move (onTick)));
	if (!runLoop || runLoop->registerTimer (static_cast<Linux::ITimerHandler*> (handler), periodMs) != kResultTrue)
		return 0;
	timers[++lastTimerId] = handler;
	return lastTimerId;
}

void RunLoopEventLoop::stopTimer (TimerId id)
{
	auto it = timers.find (id);
	if (it == timers.end ())
		return;
	auto handler = it->second;
	timers.erase (it);
	handler->disarm ();
	runLoop->unregisterTimer (static_cast<Linux::ITimerHandler*> (handler));
}

} // namespace VSTGUI
