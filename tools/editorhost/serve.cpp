#include "serve.h"

namespace QXHost {
namespace {

constexpr int kMaxRounds = 1000;
constexpr int kRoundMs = 10;
constexpr int kQuietRounds = 5;

} // namespace

bool serveUntil (PollLoop& loop, HostWindow* host, const std::function<bool ()>& done)
{
	for (int round = 0; round < kMaxRounds; ++round)
	{
		if (host)
			host->handleEvents ();
		if (done ())
			return true;
		loop.runOnce (kRoundMs);
	}
	return done ();
}

void serveUntilQuiet (PollLoop& loop, HostWindow* host)
{
	int quiet = 0;
	for (int round = 0; round < kMaxRounds && quiet < kQuietRounds; ++round)
	{
		if (host)
			host->handleEvents ();
		quiet = loop.runOnce (kRoundMs) == 0 ? quiet + 1 : 0;
	}
}

} // namespace QXHost
