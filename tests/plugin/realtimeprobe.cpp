#include "tests/plugin/realtimeprobe.h"

#include "tests/plugin/realtimehooks.h"

#include <atomic>

namespace qxrt {
namespace {

// Plain counters: touching them never allocates.
std::atomic<uint64_t> allocations {0};
std::atomic<uint64_t> frees {0};
std::atomic<uint64_t> locks {0};

} // namespace

void countAllocation ()
{
	if (onAudioThread ())
		allocations.fetch_add (1, std::memory_order_relaxed);
}

void countFree (const void* pointer)
{
	if (pointer && onAudioThread ())
		frees.fetch_add (1, std::memory_order_relaxed);
}

void countLock ()
{
	if (onAudioThread ())
		locks.fetch_add (1, std::memory_order_relaxed);
}

AudioThreadScope::AudioThreadScope () { setAudioThread (true); }
AudioThreadScope::~AudioThreadScope () { setAudioThread (false); }

Counts counts ()
{
	Counts c;
	c.allocations = allocations.load ();
	c.frees = frees.load ();
	c.locks = locks.load ();
	return c;
}

void resetCounts ()
{
	allocations = 0;
	frees = 0;
	locks = 0;
}

} // namespace qxrt
