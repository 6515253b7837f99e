#include "serve.h"
#include "serverounds.h"

namespace QXHost {
namespace {

// One round: the loop, then the host window's own events (which the loop's callbacks may cause).
ServeRounds::Round roundOf (PollLoop& loop, HostWindow* host)
{
	return [&loop, host] (int maxWaitMs) {
		const int ran = loop.runOnce (maxWaitMs);
		if (host)
			host->handleEvents ();
		return ran;
	};
}

} // namespace

bool serveUntil (PollLoop& loop, HostWindow* host, const std::function<bool ()>& done)
{
	if (host)
		host->handleEvents ();
	return ServeRounds::until (roundOf (loop, host), done);
}

void serveUntilQuiet (PollLoop& loop, HostWindow* host, int limitMs)
{
	if (host)
		host->handleEvents ();
	ServeRounds::untilQuiet (roundOf (loop, host), std::chrono::milliseconds (limitMs));
}

} // namespace QXHost
