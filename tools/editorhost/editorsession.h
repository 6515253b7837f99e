// A plug-in's editor view embedded the way a host embeds it: a top-level window of the host's,
// the view's size asked first, an IPlugFrame with the host's run loop set, then attached with
// the window's X11 ID. Closing removes the view and takes the frame back.
#pragma once

#include "hostplugframe.h"
#include "hostrunloop.h"
#include "hostwindow.h"
#include "pollloop.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <string>

namespace QXHost {

struct EditorOptions
{
	double scale {0.}; // content scale handed to views that support it; 0: none (the view takes the window system's)
	// A resizable view is sized to this percentage of the size it first gives before it is
	// attached (as prepareView does); 0: its own size.
	double zoomPercent {0.};
	std::string title {"qxhost editor"};
	// The longest wait for the loop to go quiet (first paint, clicks), 0 for no limit but the
	// rounds': a display animated while sound plays keeps it busy.
	int quietLimitMs {0};
	Embedding embedding {Embedding::Reparent};
};

class EditorSession
{
public:
	// Null with the reason when the view cannot be shown.
	static std::unique_ptr<EditorSession> open (Steinberg::IPlugView* view, PollLoop& loop,
	                                            const EditorOptions& options, std::string* error);
	~EditorSession ();

	HostWindow& window () const { return *hostWindow; }
	const HostRunLoop& runLoop () const { return *hostRunLoop; }

	// Serves the loop until the editor's window is on screen and everything pending is handled,
	// its first paint included. False if the window never appeared.
	bool waitForFirstPaint ();
	void serveUntilQuiet ();
	// Serves the loop until the user closes the host window.
	void serveUntilClosed ();
	// Serves the loop for the given time, or until the user closes the host window.
	void serveFor (int milliseconds);

	// As a user dragging the host window's corner: the window and the view take the view's allowed
	// size nearest to width x height. False when the view cannot be resized.
	bool resize (int width, int height);

	// Removes the view and takes the frame back; the window stays until the session goes.
	void close ();

private:
	EditorSession (Steinberg::IPlugView* view, PollLoop& loop) : plugView (view), pollLoop (loop) {}

	// The window follows a user's resizing with the view's allowed sizes (a view that can resize).
	void followUserResizing ();

	Steinberg::IPtr<Steinberg::IPlugView> plugView;
	PollLoop& pollLoop;
	std::unique_ptr<HostWindow> hostWindow;
	Steinberg::IPtr<HostRunLoop> hostRunLoop;
	Steinberg::IPtr<HostPlugFrame> plugFrame;
	bool attached {false};
	int quietLimitMs {0};
};

} // namespace QXHost
