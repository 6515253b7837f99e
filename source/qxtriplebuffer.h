// Wait-free hand-over of a value from one thread to another: three slots, the writer fills its
// own and swaps it into the middle, the reader swaps the middle out when it holds something new.
// Neither side ever waits, allocates or locks; the reader sees only whole values, the newest one.
#pragma once

#include <atomic>
#include <cstdint>

namespace Steinberg {
namespace Vst {

template <typename T>
class QXTripleBuffer
{
public:
	// Writer side (one thread).
	void write (const T& value)
	{
		slots[back] = value;
		back = middle.exchange (static_cast<uint8_t> (back | kFresh), std::memory_order_acq_rel) & kIndex;
	}

	// Reader side (one other thread): true and the newest value when one arrived since the last read.
	bool read (T& value)
	{
		if (!(middle.load (std::memory_order_acquire) & kFresh))
			return false;
		front = middle.exchange (front, std::memory_order_acq_rel) & kIndex;
		value = slots[front];
		return true;
	}

private:
	static constexpr uint8_t kIndex = 3;
	static constexpr uint8_t kFresh = 4;

	T slots[3] {};
	uint8_t back {0};                // writer's slot
	std::atomic<uint8_t> middle {1}; // slot in passing, with the fresh mark
	uint8_t front {2};               // reader's slot
};

} // namespace Vst
} // namespace Steinberg
