// Minimal parameter-change queues for driving a processor in tests: stack objects, no reference
// counting, filled before the call.
#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <utility>
#include <vector>

namespace QXTest {

using namespace Steinberg;
using namespace Steinberg::Vst;

class TestQueue final : public IParamValueQueue
{
public:
	TestQueue (ParamID parameter, std::vector<std::pair<int32, ParamValue>> values, bool canRead = true)
	: id (parameter), points (std::move (values)), readable (canRead)
	{}

	ParamID PLUGIN_API getParameterId () override { return id; }
	int32 PLUGIN_API getPointCount () override { return static_cast<int32> (points.size ()); }
	tresult PLUGIN_API getPoint (int32 index, int32& offset, ParamValue& value) override
	{
		if (!readable || index < 0 || index >= getPointCount ())
			return kResultFalse;
		offset = points[index].first;
		value = points[index].second;
		return kResultOk;
	}
	tresult PLUGIN_API addPoint (int32, ParamValue, int32&) override { return kResultFalse; }

	tresult PLUGIN_API queryInterface (const TUID, void**) override { return kNoInterface; }
	uint32 PLUGIN_API addRef () override { return 1; }
	uint32 PLUGIN_API release () override { return 1; }

private:
	ParamID id;
	std::vector<std::pair<int32, ParamValue>> points;
	bool readable;
};

class TestChanges final : public IParameterChanges
{
public:
	TestChanges& add (ParamID id, std::vector<std::pair<int32, ParamValue>> points, bool readable = true)
	{
		queues.emplace_back (id, std::move (points), readable);
		return *this;
	}
	TestChanges& set (ParamID id, ParamValue value) { return add (id, {{0, value}}); }

	int32 PLUGIN_API getParameterCount () override { return static_cast<int32> (queues.size ()); }
	IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
	{
		return index >= 0 && index < getParameterCount () ? &queues[index] : nullptr;
	}
	IParamValueQueue* PLUGIN_API addParameterData (const ParamID&, int32&) override { return nullptr; }

	tresult PLUGIN_API queryInterface (const TUID, void**) override { return kNoInterface; }
	uint32 PLUGIN_API addRef () override { return 1; }
	uint32 PLUGIN_API release () override { return 1; }

private:
	std::vector<TestQueue> queues;
};

} // namespace QXTest
