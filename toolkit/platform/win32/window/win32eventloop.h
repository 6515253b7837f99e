// The toolkit's event loop on Windows: the host runs the thread's message loop, and timers are
// Win32 timers of a hidden message-only window, so that their callbacks run on that thread.
// There are no file descriptors to watch.
#pragma once

#include "../../platformwindow.h"

#include <memory>
#include <string>

namespace VSTGUI {
namespace Platform {

class Win32EventLoop final : public IEventLoop
{
public:
	// Use it on the thread that creates it (the host's UI thread).
	Win32EventLoop ();
	~Win32EventLoop () override;

	// False (and the reason in error ()) when the hidden window could not be made: no timer starts.
	bool valid () const;
	const std::string& error () const;

	bool watchFileDescriptor (int fd, Callback onReadable) override { return false; }
	void unwatchFileDescriptor (int fd) override {}

	TimerId startTimer (uint32_t periodMs, Callback onTick) override;
	void stopTimer (TimerId id) override;

private:
	class Timers;
	std::unique_ptr<Timers> timers;
};

} // namespace Platform
} // namespace VSTGUI
