/*
 * Opens a Win32 host window sized to the prepared view, gives the view a frame, attaches it and
 * lets the window follow user resizing. close undoes the attachment, and the serve methods run the
 * window's messages until a condition, quiet, a close request or a time limit.
 */
#include "editorsession.h"
#include "serve.h"
#include "viewresize.h"
#include "viewsetup.h"

#include <windows.h>

namespace QXHost {

using namespace Steinberg;

std::unique_ptr<EditorSession> EditorSession::open (IPlugView* view, PollLoop&, const EditorOptions& options,
                                                    std::string* error)
{
	auto fail = [error] (const std::string& message) {
		if (error)
			*error = message;
		return nullptr;
	};
	const auto size =
	    prepareView (view, kPlatformTypeHWND, "a Win32 window", options.scale, options.zoomPercent, error);
	if (!size)
		return nullptr;

	std::unique_ptr<EditorSession> session (new EditorSession (view));
	session->quietLimitMs = options.quietLimitMs;
	std::string windowError;
	session->hostWindow = HostWindow::open (size->getWidth (), size->getHeight (), options.title, &windowError);
	// On any failure from here the session is destroyed; its destructor's close clears the frame,
	// and removed is called only once attached has been set.
	if (!session->hostWindow)
		return fail (windowError);
	session->plugFrame = owned (new HostPlugFrame (*session->hostWindow));
	// The frame is set before attached, so it is in place while the view attaches.
	view->setFrame (session->plugFrame);
	if (view->attached (session->hostWindow->id (), kPlatformTypeHWND) != kResultOk)
		return fail ("the plug-in refused to attach its view");
	session->attached = true;
	session->followUserResizing ();
	return session;
}

EditorSession::~EditorSession ()
{
	close ();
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
	// Waits until the editor's child window is viewable, then until the loop goes quiet; false if
	// the child never appears.
	if (!serveUntil ([this] () { return hostWindow->mappedChild () != nullptr; }))
		return false;
	serveUntilQuiet ();
	return true;
}

void EditorSession::serveUntilQuiet ()
{
	QXHost::serveUntilQuiet (quietLimitMs);
}

void EditorSession::serveUntilClosed ()
{
	while (!hostWindow->closeRequested ())
		runMessagesOnce (100);
}

} // namespace QXHost

namespace QXHost {

void EditorSession::serveFor (int milliseconds)
{
	// Negative times count as 0. Messages run in slices of at most 100 ms, so 250 ms gives 100,
	// 100 and 50, and a close request ends the wait early.
	const ULONGLONG end = GetTickCount64 () + static_cast<ULONGLONG> (milliseconds > 0 ? milliseconds : 0);
	for (ULONGLONG now = GetTickCount64 (); now < end && !hostWindow->closeRequested (); now = GetTickCount64 ())
		runMessagesOnce (static_cast<int> (end - now < 100 ? end - now : 100));
}

} // namespace QXHost
