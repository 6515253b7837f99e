// Parameter values handed from the UI thread (the editor's performEdit) to the audio thread, as a
// host passes edits into the next block's parameter queues. One slot per parameter, made before
// the audio thread starts: the UI thread stores the newest value and marks the slot; the audio
// thread takes every marked slot once per block. Lock-free and allocation-free on both sides;
// several edits of one parameter within a block arrive as its last value.
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

#include <atomic>
#include <memory>
#include <vector>

namespace QXHost {

class ParameterHandOver
{
public:
	explicit ParameterHandOver (const std::vector<Steinberg::Vst::ParamID>& ids) : slots (ids.size ())
	{
		for (size_t i = 0; i < ids.size (); ++i)
			slots[i].id = ids[i];
	}

	// UI thread. False for a parameter without a slot.
	bool put (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value)
	{
		for (Slot& slot : slots)
			if (slot.id == id)
			{
				slot.value.store (value, std::memory_order_relaxed);
				slot.changed.store (true, std::memory_order_release);
				return true;
			}
		return false;
	}

	// Audio thread: calls take (id, value) for every parameter changed since the last call.
	template <typename Take>
	void takeChanged (Take&& take)
	{
		for (Slot& slot : slots)
			if (slot.changed.load (std::memory_order_relaxed) &&
			    slot.changed.exchange (false, std::memory_order_acquire))
				take (slot.id, slot.value.load (std::memory_order_relaxed));
	}

private:
	struct Slot
	{
		Steinberg::Vst::ParamID id {0};
		std::atomic<Steinberg::Vst::ParamValue> value {0.};
		std::atomic<bool> changed {false};
	};
	std::vector<Slot> slots;
};

} // namespace QXHost
