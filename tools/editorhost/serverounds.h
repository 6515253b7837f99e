// How long the hosts serve their loop (a poll loop on Linux, the message loop on Windows): in short
// rounds, until a condition holds or nothing happens any more. The bounds only keep a broken plug-in
// (or test) from hanging the host; they are far above what any run needs.
#pragma once

#include <functional>

namespace QXHost {
namespace ServeRounds {

constexpr int kMaxRounds = 1000;
constexpr int kRoundMs = 10;
constexpr int kQuietRounds = 5;

// round (maxWaitMs) serves the loop once and returns how many things happened.
using Round = std::function<int (int maxWaitMs)>;

inline bool until (const Round& round, const std::function<bool ()>& done)
{
	for (int count = 0; count < kMaxRounds; ++count)
	{
		if (done ())
			return true;
		round (kRoundMs);
	}
	return done ();
}

inline void untilQuiet (const Round& round)
{
	int quiet = 0;
	for (int count = 0; count < kMaxRounds && quiet < kQuietRounds; ++count)
		quiet = round (kRoundMs) == 0 ? quiet + 1 : 0;
}

} // namespace ServeRounds
} // namespace QXHost
