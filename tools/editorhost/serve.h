// Serving the host's loop until something has happened. The bounds only keep a broken plug-in
// (or test) from hanging the host; they are far above what any run needs.
#pragma once

#include "hostwindow.h"
#include "pollloop.h"

#include <functional>

namespace QXHost {

// Serves the loop (and the host window's own events) until the condition holds; false if it
// never did.
bool serveUntil (PollLoop& loop, HostWindow* host, const std::function<bool ()>& done);

// Serves the loop until nothing has happened for a few rounds in a row, or for limitMs at most
// when it is above zero.
void serveUntilQuiet (PollLoop& loop, HostWindow* host, int limitMs = 0);

} // namespace QXHost
