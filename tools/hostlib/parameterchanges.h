// The host's side of a block's parameter changes: IParameterChanges holding IParamValueQueues.
// All storage is reserved at construction, so filling, clearing and reading the changes during
// processing allocates nothing. Both objects belong to the host: their reference counting is a
// no-op and they must outlive every process call they are handed to.
#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <utility>
#include <vector>

namespace QXHost {

using Steinberg::int32;
using Steinberg::tresult;
using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor" // never deleted through an interface pointer

class ParamValueQueue final : public Steinberg::Vst::IParamValueQueue
{
public:
	explicit ParamValueQueue (int32 capacity);

	void reset (ParamID id);

	ParamID PLUGIN_API getParameterId () override { return id; }
	int32 PLUGIN_API getPointCount () override { return count; }
	tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, ParamValue& value) override;
	// Points stay ordered by sample offset; a point at an offset already held replaces its value.
	// kResultFalse when the queue is full.
	tresult PLUGIN_API addPoint (int32 sampleOffset, ParamValue value, int32& index) override;

	tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override;
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }

private:
	ParamID id {0};
	int32 count {0};
	std::vector<std::pair<int32, ParamValue>> points;
};

class ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
	explicit ParameterChanges (int32 maxQueues = 64, int32 maxPointsPerQueue = 64);

	// Empties the list for the next block.
	void clear () { used = 0; }
	// Shorthand for addParameterData followed by addPoint; false when the capacity is exhausted.
	bool add (ParamID id, int32 sampleOffset, ParamValue value);

	int32 PLUGIN_API getParameterCount () override { return used; }
	Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override;
	// The queue already holding the ID, else a fresh one; nullptr when no queue is left.
	Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const ParamID& id, int32& index) override;

	tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override;
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }

private:
	int32 used {0};
	std::vector<ParamValueQueue> queues;
};

#pragma GCC diagnostic pop

} // namespace QXHost
