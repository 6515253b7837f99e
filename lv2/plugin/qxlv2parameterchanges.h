// One block's parameter changes for the VST 3 processor, built from the LV2 control ports: at most
// one point per parameter, at offset 0, in storage that lives as long as the object, so that
// filling and reading them on the audio thread allocates nothing. Owned by the plug-in instance;
// reference counting is a no-op.
#pragma once

#include "source/plugcatalogue.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace QXLV2 {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor" // never deleted through an interface pointer

class ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
	// Empties the list for the next block.
	void clear () { used = 0; }
	// Adds the parameter's new value; a parameter added twice keeps the later value.
	void set (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);

	Steinberg::int32 PLUGIN_API getParameterCount () override { return used; }
	Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
	Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&,
	                                                               Steinberg::int32&) override
	{
		return nullptr;
	}

	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override
	{
		return Steinberg::kNoInterface;
	}
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }

private:
	class Queue final : public Steinberg::Vst::IParamValueQueue
	{
	public:
		Steinberg::Vst::ParamID id {0};
		Steinberg::Vst::ParamValue value {0.};

		Steinberg::Vst::ParamID PLUGIN_API getParameterId () override { return id; }
		Steinberg::int32 PLUGIN_API getPointCount () override { return 1; }
		Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
		                                        Steinberg::Vst::ParamValue& point) override;
		Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue,
		                                        Steinberg::int32&) override
		{
			return Steinberg::kResultFalse;
		}

		Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void**) override
		{
			return Steinberg::kNoInterface;
		}
		Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
		Steinberg::uint32 PLUGIN_API release () override { return 1; }
	};

	Steinberg::int32 used {0};
	Queue queues[Steinberg::Vst::Catalogue::kNumParameters];
};

#pragma GCC diagnostic pop

} // namespace QXLV2
