#include "parameterchanges.h"

namespace QXHost {

using namespace Steinberg;

namespace {

template <typename Interface>
tresult answer (Interface* self, const TUID queried, void** obj)
{
	if (FUnknownPrivate::iidEqual (queried, FUnknown::iid) || FUnknownPrivate::iidEqual (queried, Interface::iid))
	{
		*obj = self;
		return kResultOk;
	}
	*obj = nullptr;
	return kNoInterface;
}

} // namespace

ParamValueQueue::ParamValueQueue (int32 capacity) : points (static_cast<size_t> (capacity))
{}

void ParamValueQueue::reset (ParamID newId)
{
	id = newId;
	count = 0;
}

tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, ParamValue& value)
{
	if (index < 0 || index >= count)
		return kInvalidArgument;
	sampleOffset = points[static_cast<size_t> (index)].first;
	value = points[static_cast<size_t> (index)].second;
	return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, ParamValue value, int32& index)
{
	int32 at = 0;
	while (at < count && points[static_cast<size_t> (at)].first < sampleOffset)
		++at;
	if (at < count && points[static_cast<size_t> (at)].first == sampleOffset)
	{
		points[static_cast<size_t> (at)].second = value;
		index = at;
		return kResultOk;
	}
	if (count == static_cast<int32> (points.size ()))
		return kResultFalse;
	for (int32 i = count; i > at; --i)
		points[static_cast<size_t> (i)] = points[static_cast<size_t> (i - 1)];
	points[static_cast<size_t> (at)] = {sampleOffset, value};
	++count;
	index = at;
	return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::queryInterface (const TUID queried, void** obj)
{
	return answer<Vst::IParamValueQueue> (this, queried, obj);
}

ParameterChanges::ParameterChanges (int32 maxQueues, int32 maxPointsPerQueue)
: queues (static_cast<size_t> (maxQueues), ParamValueQueue (maxPointsPerQueue))
{}

bool ParameterChanges::add (ParamID id, int32 sampleOffset, ParamValue value)
{
	int32 index = 0;
	Vst::IParamValueQueue* queue = addParameterData (id, index);
	return queue && queue->addPoint (sampleOffset, value, index) == kResultOk;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
	if (index < 0 || index >= used)
		return nullptr;
	return &queues[static_cast<size_t> (index)];
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const ParamID& id, int32& index)
{
	for (int32 i = 0; i < used; ++i)
	{
		if (queues[static_cast<size_t> (i)].getParameterId () == id)
		{
			index = i;
			return &queues[static_cast<size_t> (i)];
		}
	}
	if (used == static_cast<int32> (queues.size ()))
		return nullptr;
	index = used++;
	queues[static_cast<size_t> (index)].reset (id);
	return &queues[static_cast<size_t> (index)];
}

tresult PLUGIN_API ParameterChanges::queryInterface (const TUID queried, void** obj)
{
	return answer<Vst::IParameterChanges> (this, queried, obj);
}

} // namespace QXHost
