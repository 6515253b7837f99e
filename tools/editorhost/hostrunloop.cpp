#include "hostrunloop.h"

namespace QXHost {

using namespace Steinberg;

HostRunLoop::~HostRunLoop ()
{
	// A plug-in that forgot to unregister: drop its registrations and references.
	while (!eventHandlers.empty ())
		unregisterEventHandler (eventHandlers.begin ()->first);
	while (!timers.empty ())
		unregisterTimer (timers.begin ()->first);
}

tresult PLUGIN_API HostRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
	if (!handler || fd < 0)
		return kInvalidArgument;
	handler->addRef ();
	eventHandlers.emplace (handler, fd);
	pollLoop.watch (fd, [handler, fd] () { handler->onFDIsSet (fd); });
	return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
	auto range = eventHandlers.equal_range (handler);
	if (range.first == range.second)
		return kInvalidArgument;
	for (auto it = range.first; it != range.second; ++it)
	{
		pollLoop.unwatch (it->second);
		handler->release ();
	}
	eventHandlers.erase (range.first, range.second);
	return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
	if (!handler || milliseconds == 0)
		return kInvalidArgument;
	handler->addRef ();
	const auto id = pollLoop.addTimer (static_cast<uint32_t> (milliseconds), [handler] () { handler->onTimer (); });
	timers.emplace (handler, id);
	return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
	auto range = timers.equal_range (handler);
	if (range.first == range.second)
		return kInvalidArgument;
	for (auto it = range.first; it != range.second; ++it)
	{
		pollLoop.removeTimer (it->second);
		handler->release ();
	}
	timers.erase (range.first, range.second);
	return kResultTrue;
}

IMPLEMENT_FUNKNOWN_METHODS (HostRunLoop, Linux::IRunLoop, Linux::IRunLoop::iid)

} // namespace QXHost
