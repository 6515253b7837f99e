// How long the hosts serve their loop (a poll loop on Linux, the message loop on Windows): in short
// rounds, until a condition holds or nothing happens any more. The bounds only keep a broken plug-in
// (or test) from hanging the host; they are far above what any run needs. A round ends early when
// something happens, so a busy loop could spend its rounds before a timer comes due: waiting lasts
// at least kMinWait as well, whatever the rounds.
#pragma once

#include <chrono>
#include <functional>

namespace QXHost {
namespace ServeRounds {

constexpr int kMaxRounds = 1000;
constexpr int kRoundMs = 10;
constexpr int kQuietRounds = 5;
constexpr std::chrono::seconds kMinWait {20};

// round (maxWaitMs) serves the loop once and returns how many things happened.
using Round = std::function<int (int maxWaitMs)>;

inline bool until (const Round& round, const std::function<bool ()>& done)
{
	const auto start = std::chrono::steady_clock::now ();
	for (int count = 0; count < kMaxRounds || std::chrono::steady_clock::now () - start < kMinWait; ++count)
	{
		if (done ())
			return true;
		round (kRoundMs);
	}
	return done ();
}

// A limit above zero ends the wait after that time too: a loop kept busy on purpose (a display
// animated while sound plays) never goes quiet.
inline void untilQuiet (const Round& round, std::chrono::milliseconds limit = std::chrono::milliseconds::zero ())
{
	const auto end = std::chrono::steady_clock::now () + limit;
	int quiet = 0;
	for (int count = 0; count < kMaxRounds && quiet < kQuietRounds; ++count)
	{
		if (limit > std::chrono::milliseconds::zero () && std::chrono::steady_clock::now () >= end)
			return;
		quiet = round (kRoundMs) == 0 ? quiet + 1 : 0;
	}
}

} // namespace ServeRounds
} // namespace QXHost
