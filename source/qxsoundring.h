// A single-producer single-consumer ring of sound frames (four floats each: input left and right,
// output left and right) that never makes its writer wait: when the reader falls behind, the writer
// overwrites the oldest frames, and the reader learns how many it lost.
//
// A sequence lock over frame indexes: the writer claims the indexes of a block before it writes any
// of its frames and publishes them when all are written; the reader copies what was published and
// then looks at how far the writer has claimed meanwhile: a frame whose slot a later claim may have
// overwritten during the copy is discarded, so that a read never returns a torn frame. The frames
// themselves are plain floats, so that the audio thread stores them at full speed; only the
// reader's copy may overlap the writer's stores, and what it copied is then thrown away. That one
// copy is hidden from ThreadSanitizer, which cannot know that. The ring keeps each of the four
// values in an array of its own (the audio thread's copies are plain runs); a read interleaves them.
#pragma once

#include "source/qxsoundcopy.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#if defined(__clang__) || defined(__GNUC__)
#define QX_NOT_THREAD_SANITIZED __attribute__ ((no_sanitize ("thread")))
#else
#define QX_NOT_THREAD_SANITIZED
#endif

class QXSoundRing
{
public:
	static constexpr int kValuesPerFrame = 4; // inL, inR, outL, outR

	// Main thread, while nothing writes or reads: room for `frames` frames (at least one), indexes
	// back to 0. False if it cannot be allocated (the ring is then empty and takes nothing).
	bool allocate (int64_t frames)
	{
		release ();
		if (frames <= 0)
			return false;
		// Each value's array starts on a cache line of its own, so that runs of a block aligned in
		// the ring are stored in whole lines.
		const int64_t rounded = (frames + kLineFloats - 1) / kLineFloats * kLineFloats;
		storage.reset (new (std::nothrow) float[static_cast<size_t> (rounded * kValuesPerFrame + kLineFloats)]());
		if (!storage)
			return false;
		const uintptr_t address = reinterpret_cast<uintptr_t> (storage.get ());
		values = storage.get () + (kLineBytes - address % kLineBytes) % kLineBytes / sizeof (float);
		size = frames;
		stride = rounded;
		toFloat = qxBestToFloat ();
		return true;
	}
	void release ()
	{
		storage.reset ();
		values = nullptr;
		size = 0;
		stride = 0;
		claimed.store (0, std::memory_order_relaxed);
		written.store (0, std::memory_order_relaxed);
		validFrom.store (0, std::memory_order_relaxed);
		readIndex = 0;
	}
	int64_t capacity () const { return size; }

	// Writer side (one thread) ---------------------------------------------------------------------

	// The index the next claimed frame gets.
	int64_t nextIndex () const { return written.load (std::memory_order_relaxed); }
	// Claims the next `frames` indexes (only the last capacity() of them can be stored). The claim
	// is seen before any of the frames stored after it.
	void claim (int64_t frames)
	{
		claimed.exchange (written.load (std::memory_order_relaxed) + frames, std::memory_order_acq_rel);
	}
	// Stores value `which` of frame `index`, which lies in the current claim.
	void store (int64_t index, int which, float value) { values[which * stride + index % size] = value; }
	// The slot of frame `index`.
	int64_t slotOf (int64_t index) const { return index % size; }
	// Stores value `which` of `count` consecutive frames from the one in `slot`, from `source` (zeros
	// for a null pointer): at most two contiguous runs, before and after the end of the ring.
	template <typename Sample>
	void storeRun (int64_t slot, int which, const Sample* source, int64_t count)
	{
		float* const channel = &values[which * stride];
		while (count > 0)
		{
			const int64_t run = std::min (count, size - slot);
			float* target = channel + slot;
			if (!source)
				std::fill (target, target + run, 0.f);
			else if constexpr (std::is_same_v<Sample, float>)
				std::memcpy (target, source, static_cast<size_t> (run) * sizeof (float));
			else if constexpr (std::is_same_v<Sample, double>)
				toFloat (source, target, run);
			else
				for (int64_t n = 0; n < run; ++n)
					target[n] = static_cast<float> (source[n]);
			source = source ? source + run : nullptr;
			count -= run;
			slot = 0;
		}
	}
	// Makes the claimed frames readable.
	void publish () { written.store (claimed.load (std::memory_order_relaxed), std::memory_order_release); }
	// Drops everything written so far and moves the indexes on by a ring's worth, so that the reader
	// sees a gap (after the writer has paused, say).
	void restart ()
	{
		if (written.load (std::memory_order_relaxed) == 0)
			return;
		validFrom.store (written.load (std::memory_order_relaxed) + size, std::memory_order_relaxed);
		claim (size);
		publish ();
	}

	// Reader side (one thread) ---------------------------------------------------------------------

	struct Read
	{
		int64_t firstIndex {0}; // index of the first frame copied
		int64_t frames {0};     // frames copied
		int64_t dropped {0};    // frames published since the last read that were lost
	};
	// Copies the newest published frames since the last read that copied any, at most `maxFrames`
	// of them, into `target` (kValuesPerFrame floats per frame, interleaved).
	QX_NOT_THREAD_SANITIZED Read read (float* target, int64_t maxFrames)
	{
		Read result;
		const int64_t end = written.load (std::memory_order_acquire);
		if (size == 0 || maxFrames <= 0)
		{
			result.firstIndex = end;
			result.dropped = end - readIndex;
			return result;
		}
		int64_t first = std::min (
		    end, std::max ({readIndex, end - size, end - maxFrames, validFrom.load (std::memory_order_relaxed)}));
		// Volatile: copied value by value as they are now, never by a library call.
		const volatile float* source = values;
		int64_t slot = first % size;
		for (int64_t index = first; index < end; ++index)
		{
			for (int v = 0; v < kValuesPerFrame; ++v)
				*target++ = source[v * stride + slot];
			if (++slot == size)
				slot = 0;
		}
		// Slots of frames before this index may hold frames of a claim made during the copy. (A
		// read-modify-write that changes nothing: the copy is done before it reads the claim.)
		const int64_t intact = claimed.fetch_add (0, std::memory_order_acq_rel) - size;
		if (intact > first)
		{
			const int64_t lost = std::min (intact, end) - first;
			target -= (end - first) * kValuesPerFrame;
			std::memmove (target, target + lost * kValuesPerFrame,
			              static_cast<size_t> ((end - first - lost) * kValuesPerFrame) * sizeof (float));
			first += lost;
		}
		result.firstIndex = first;
		result.frames = end - first;
		result.dropped = first - readIndex;
		// A read that copies nothing keeps its place: the next one reports what was lost meanwhile.
		if (result.frames > 0)
			readIndex = end;
		return result;
	}

private:
	static constexpr int64_t kLineBytes = 64;
	static constexpr int64_t kLineFloats = kLineBytes / sizeof (float);

	std::unique_ptr<float[]> storage;
	float* values {nullptr}; // value `which` of the frame in slot s: values[which * stride + s]
	int64_t size {0};
	int64_t stride {0};                 // size rounded up to whole cache lines
	QXToFloatCopy toFloat {nullptr};    // chosen for this processor when the ring is allocated
	std::atomic<int64_t> claimed {0};   // writer: indexes up to here may be being written
	std::atomic<int64_t> written {0};   // writer: frames up to here are complete
	std::atomic<int64_t> validFrom {0}; // writer: frames before this one are dropped (restart)
	int64_t readIndex {0};              // reader: the first frame it has not returned yet
};
