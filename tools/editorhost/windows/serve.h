// Serving the host's UI thread on Windows: its message loop, which carries the host window's
// messages, the editor's and its timers alike (in rounds, as serverounds.h says).
#pragma once

#include <functional>

namespace QXHost {

// Waits at most maxWaitMs for a message to arrive, then dispatches every message that waits.
// Returns how many of them were more than a timer's tick.
int runMessagesOnce (int maxWaitMs);

// Serves the message loop until the condition holds; false if it never did.
bool serveUntil (const std::function<bool ()>& done);

// Serves the message loop until nothing has happened for a few rounds in a row, or for limitMs at
// most when it is above zero.
void serveUntilQuiet (int limitMs = 0);

// Serves the message loop for the given time.
void serveFor (int milliseconds);

} // namespace QXHost
