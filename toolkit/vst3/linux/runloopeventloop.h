// The toolkit's event loop on top of the host's run loop (Linux::IRunLoop, which the host offers
// through its IPlugFrame): every descriptor watch and timer becomes a handler registered with the
// host, so that the editor runs on the host's thread and starts no thread of its own.
#pragma once

#include "../../platform/platformwindow.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <map>

namespace VSTGUI {

class RunLoopEventLoop final : public Platform::IEventLoop
{
public:
	explicit RunLoopEventLoop (Steinberg::Linux::IRunLoop* runLoop);
	// Unregisters whatever is still registered.
	~RunLoopEventLoop () override;

	bool watchFileDescriptor (int fd, Callback onReadable) override;
	void unwatchFileDescriptor (int fd) override;
	TimerId startTimer (uint32_t periodMs, Callback onTick) override;
	void stopTimer (TimerId id) override;

	size_t getNbRegistrations () const { return descriptors.size () + timers.size (); }

	class Handler;

private:
	Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop;
	std::map<int, Steinberg::IPtr<Handler>> descriptors;
	std::map<TimerId, Steinberg::IPtr<Handler>> timers;
	TimerId lastTimerId {0};
};

} // namespace VSTGUI
