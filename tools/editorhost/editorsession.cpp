#include "editorsession.h"
#include "serve.h"
#include "viewresize.h"
#include "viewsetup.h"

#include <algorithm>
#include <chrono>

namespace QXHost {

using namespace Steinberg;

std::unique_ptr<EditorSession> EditorSession::open (IPlugView* view, PollLoop& loop, const EditorOptions& options,
                                                    std::string* error)
{
	auto fail = [error] (const std::string& message) {
		if (error)
			*error = message;
		return nullptr;
	};
	const auto size =
	    prepareView (view, kPlatformTypeX11EmbedWindowID, "an X11 window", options.scale, options.zoomPercent, error);
	if (!size)
		return nullptr;

	std::unique_ptr<EditorSession> session (new EditorSession (view, loop));
	session->quietLimitMs = options.quietLimitMs;
	std::string windowError;
	session->hostWindow =
	    HostWindow::open (size->getWidth (), size->getHeight (), options.title, &windowError, options.embedding);
	if (!session->hostWindow)
		return fail (windowError);
	session->hostRunLoop = owned (new HostRunLoop (loop));
	session->plugFrame = owned (new HostPlugFrame (*session->hostWindow, session->hostRunLoop));
	HostWindow* window = session->hostWindow.get ();
	loop.watch (window->fd (), [window] () { window->handleEvents (); });

	view->setFrame (session->plugFrame);
	if (view->attached (reinterpret_cast<void*> (static_cast<uintptr_t> (window->id ())),
	                    kPlatformTypeX11EmbedWindowID) != kResultOk)
		return fail ("the plug-in refused to attach its view");
	session->attached = true;
	session->followUserResizing ();
	return session;
}

EditorSession::~EditorSession ()
{
	close ();
	if (hostWindow)
		pollLoop.unwatch (hostWindow->fd ());
}

void EditorSession::followUserResizing ()
{
	QXHost::followUserResizing (*hostWindow, plugView);
}

bool EditorSession::resize (int width, int height)
{
	return resizeViewAndWindow (*hostWindow, plugView, width, height);
}

void EditorSession::close ()
{
	if (attached)
		plugView->removed ();
	attached = false;
	plugView->setFrame (nullptr);
}

bool EditorSession::waitForFirstPaint ()
{
	if (!serveUntil (pollLoop, hostWindow.get (), [this] () { return hostWindow->mappedChild () != 0; }))
		return false;
	serveUntilQuiet ();
	return true;
}

void EditorSession::serveUntilQuiet ()
{
	QXHost::serveUntilQuiet (pollLoop, hostWindow.get (), quietLimitMs);
}

void EditorSession::serveUntilClosed ()
{
	while (!hostWindow->closeRequested ())
	{
		pollLoop.runOnce (100);
		hostWindow->handleEvents ();
	}
}

} // namespace QXHost

namespace QXHost {

void EditorSession::serveFor (int milliseconds)
{
	const auto end = PollLoop::Clock::now () + std::chrono::milliseconds (milliseconds);
	for (auto now = PollLoop::Clock::now (); now < end && !hostWindow->closeRequested (); now = PollLoop::Clock::now ())
	{
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - now).count ();
		pollLoop.runOnce (static_cast<int> (std::min<long long> (left, 100)) + 1);
		hostWindow->handleEvents ();
	}
}

} // namespace QXHost
