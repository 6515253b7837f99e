#include "loopplayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#if defined(_WIN32)
#include <windows.h>

#include <timeapi.h>
#else
#include <time.h>
#endif

namespace QXHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kCatchUpBlocks = 4;

double threadCpuSeconds ()
{
#if defined(_WIN32)
	FILETIME created, ended, kernel, user;
	if (!GetThreadTimes (GetCurrentThread (), &created, &ended, &kernel, &user))
		return 0.;
	const auto ticks = [] (const FILETIME& time) {
		return static_cast<double> ((static_cast<unsigned long long> (time.dwHighDateTime) << 32) | time.dwLowDateTime);
	};
	return (ticks (kernel) + ticks (user)) * 1e-7; // 100 ns units
#else
	timespec time {};
	if (clock_gettime (CLOCK_THREAD_CPUTIME_ID, &time) != 0)
		return 0.;
	return static_cast<double> (time.tv_sec) + static_cast<double> (time.tv_nsec) * 1e-9;
#endif
}

} // namespace

LoopPlayer::LoopPlayer (PluginInstance& instance, const WavSound& looped, ParameterHandOver& changes, int frames)
: plugin (instance), sound (looped), handOver (changes), blockFrames (frames), inLeft (static_cast<size_t> (frames)),
  inRight (static_cast<size_t> (frames)), outLeft (static_cast<size_t> (frames)),
  outRight (static_cast<size_t> (frames))
{}

LoopPlayer::~LoopPlayer ()
{
	stop ();
}

bool LoopPlayer::start (std::string& error)
{
	if (thread.joinable ())
		return true;
	if (!plugin.setup (sound.sampleRate, blockFrames, kSample32, error, kRealtime))
		return false;
	plugin.start ();
#if defined(_WIN32)
	// Sleeps as short as a block's time: Windows' timer ticks every 15.6 ms unless asked otherwise.
	timeBeginPeriod (1);
#endif
	result = {};
	const size_t blocksPerSecond = static_cast<size_t> ((sound.sampleRate + blockFrames - 1) / blockFrames);
	blockPeaksLeft.assign (blocksPerSecond, 0.f);
	blockPeaksRight.assign (blocksPerSecond, 0.f);
	keepRunning.store (true, std::memory_order_relaxed);
	thread = std::thread ([this] () { run (); });
	return true;
}

void LoopPlayer::stop ()
{
	if (!thread.joinable ())
		return;
	keepRunning.store (false, std::memory_order_relaxed);
	thread.join ();
#if defined(_WIN32)
	timeEndPeriod (1);
#endif
	plugin.stop ();
}

void LoopPlayer::run ()
{
	using Clock = std::chrono::steady_clock;
	const auto blockTime = std::chrono::duration_cast<Clock::duration> (
	    std::chrono::duration<double> (static_cast<double> (blockFrames) / sound.sampleRate));
	float* const in[2] {inLeft.data (), inRight.data ()};
	float* const out[2] {outLeft.data (), outRight.data ()};
	const long long length = sound.frames ();
	long long position = 0;
	auto due = Clock::now ();
	while (keepRunning.load (std::memory_order_relaxed))
	{
		for (int i = 0; i < blockFrames; ++i)
		{
			inLeft[static_cast<size_t> (i)] = sound.left[static_cast<size_t> (position)];
			inRight[static_cast<size_t> (i)] = sound.right[static_cast<size_t> (position)];
			if (++position == length)
				position = 0;
		}
		blockChanges.clear ();
		handOver.takeChanged ([this] (ParamID id, ParamValue value) { blockChanges.add (id, 0, value); });
		if (plugin.process (in, out, blockFrames, &blockChanges) != kResultOk)
			++result.failedBlocks;
		const size_t slot = static_cast<size_t> (result.blocks) % blockPeaksLeft.size ();
		blockPeaksLeft[slot] = blockPeaksRight[slot] = 0.f;
		for (int i = 0; i < blockFrames; ++i)
		{
			blockPeaksLeft[slot] = std::max (blockPeaksLeft[slot], std::fabs (outLeft[static_cast<size_t> (i)]));
			blockPeaksRight[slot] = std::max (blockPeaksRight[slot], std::fabs (outRight[static_cast<size_t> (i)]));
		}
		++result.blocks;
		result.frames += blockFrames;

		// The next block is due one block's time after this one's. A thread a few blocks behind
		// catches up, as a host with a larger buffer would; one further behind (a stalled machine)
		// starts afresh from now rather than racing.
		due += blockTime;
		const auto now = Clock::now ();
		if (now > due + kCatchUpBlocks * blockTime)
		{
			++result.lateBlocks;
			due = now;
		}
		std::this_thread::sleep_until (due);
	}
	result.threadCpuSeconds = threadCpuSeconds ();
	result.peakLeft = *std::max_element (blockPeaksLeft.begin (), blockPeaksLeft.end ());
	result.peakRight = *std::max_element (blockPeaksRight.begin (), blockPeaksRight.end ());
}

} // namespace QXHost
