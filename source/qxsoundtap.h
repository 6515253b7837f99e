// The processor's tap: copies each block's input (before the equaliser) and output (after the
// level) into a QXSoundRing while someone asks for the sound, for the editor's analyser and
// meters. The main thread allocates the ring, asks (request) and drains it; the audio thread only
// writes, and only while asked: a block that comes about a second's worth of frames after the last
// request switches the tap off, and an idle tap costs one relaxed atomic load per block.
#pragma once

#include "source/qxsoundring.h"

#include <atomic>
#include <cmath>
#include <cstdint>

class QXSoundTap
{
public:
	// Main thread, while the audio thread is quiet: a ring for about half a second at this rate
	// (at most kMaxRingFrames frames), the tap off. False if it cannot be allocated (the tap then stays off).
	bool prepare (double sampleRate)
	{
		rate = sampleRate;
		const double frames = std::min (std::ceil (sampleRate * 0.5), double (kMaxRingFrames));
		const bool allocated = frames >= 1. && ring.allocate (static_cast<int64_t> (frames));
		if (!allocated)
			ring.release ();
		idleLimit = static_cast<int64_t> (std::ceil (sampleRate));
		on = false;
		seen = command.load (std::memory_order_relaxed);
		return allocated;
	}
	// Main thread, while the audio thread is quiet: frees the ring and turns the tap off (a block
	// processed before the next prepare, as a host may do, is then not tapped).
	void release ()
	{
		ring.release ();
		on = false;
		seen = command.load (std::memory_order_relaxed);
	}

	// Main thread: switches the tap on (again) for about a second, or off at once.
	void request () { command.store (((serial += 2) | 1u), std::memory_order_relaxed); }
	void stop () { command.store ((serial += 2), std::memory_order_relaxed); }

	// Main thread: the newest frames since the last drain into `target` (4 floats a frame), at most
	// `maxFrames`; with the index of the first and the frames lost since the last drain.
	QXSoundRing::Read drain (float* target, int64_t maxFrames) { return ring.read (target, maxFrames); }
	int64_t capacity () const { return ring.capacity (); }
	double sampleRate () const { return rate; }

	// Audio thread ---------------------------------------------------------------------------------

	// Whether this block of `frames` (> 0) is tapped. If so, its frames are claimed: the caller
	// stores the input before processing (it may process in place), the output after, then ends.
	bool begin (int64_t frames)
	{
		const uint32_t now = command.load (std::memory_order_relaxed);
		if (now != seen)
		{
			seen = now;
			// What the ring holds from before a pause is stale: the reader discards it and sees a gap.
			if ((now & 1u) && !on && ring.capacity () > 0)
				ring.restart ();
			on = (now & 1u) && ring.capacity () > 0;
			sinceRequest = 0;
		}
		if (!on)
			return false;
		blockFirst = ring.nextIndex ();
		blockFrames = frames;
		// Only the last capacity() frames of a longer block are stored.
		skipped = std::max<int64_t> (0, frames - ring.capacity ());
		firstSlot = ring.slotOf (blockFirst + skipped);
		ring.claim (frames);
		return true;
	}
	// Value `which` (0, 1: input left and right; 2, 3: output) of every frame of the block, from
	// `source`, zeros for a null pointer.
	template <typename Sample>
	void store (int which, const Sample* source)
	{
		ring.storeRun (firstSlot, which, source ? source + skipped : nullptr, blockFrames - skipped);
	}
	void end ()
	{
		ring.publish ();
		sinceRequest += blockFrames;
		if (sinceRequest >= idleLimit)
			on = false;
	}

	// The largest ring: half a second at about 8.4 MHz.
	static constexpr int64_t kMaxRingFrames = int64_t (1) << 22;

private:
	QXSoundRing ring;
	double rate {0.};
	// Main thread to audio thread: a serial that each request and stop advances, with the lowest
	// bit set for a request.
	std::atomic<uint32_t> command {0};
	uint32_t serial {0}; // main thread
	// Audio thread.
	uint32_t seen {0};
	bool on {false};
	int64_t sinceRequest {0};
	int64_t idleLimit {0};
	int64_t blockFirst {0};
	int64_t blockFrames {0};
	int64_t skipped {0};
	int64_t firstSlot {0};
};
