/*
 * Keeps a fixed array of one-point queues. set() either overwrites a parameter already listed or
 * appends it, and the processor reads each queue's single point at offset 0.
 */
#include "lv2/plugin/qxlv2parameterchanges.h"

namespace QXLV2 {

using namespace Steinberg;
using namespace Steinberg::Vst;

void ParameterChanges::set (ParamID id, ParamValue value)
{
	for (int32 index = 0; index < used; ++index)
		if (queues[index].id == id)
		{
			queues[index].value = value;
			return;
		}
	// Once every slot is taken by another id, a new value is dropped.
	if (used == Catalogue::kNumParameters)
		return;
	queues[used].id = id;
	queues[used].value = value;
	++used;
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
	return index >= 0 && index < used ? &queues[index] : nullptr;
}

tresult PLUGIN_API ParameterChanges::Queue::getPoint (int32 index, int32& sampleOffset, ParamValue& point)
{
	if (index != 0)
		return kResultFalse;
	sampleOffset = 0;
	point = value;
	return kResultOk;
}

} // namespace QXLV2
