// The host's side of parameter edits (IComponentHandler) for an object that lives as long as the
// host itself: no reference counting, restartComponent ignored. Derived classes see the edits.
#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace QXHost {

class EditHandler : public Steinberg::Vst::IComponentHandler
{
public:
	virtual ~EditHandler () = default;

	Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override { return Steinberg::kResultOk; }

	Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID queried, void** obj) override
	{
		QUERY_INTERFACE (queried, obj, Steinberg::FUnknown::iid, Steinberg::Vst::IComponentHandler)
		QUERY_INTERFACE (queried, obj, Steinberg::Vst::IComponentHandler::iid, Steinberg::Vst::IComponentHandler)
		*obj = nullptr;
		return Steinberg::kNoInterface;
	}
	Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
	Steinberg::uint32 PLUGIN_API release () override { return 1; }
};

} // namespace QXHost
