// The shared object's entry: the one LV2 descriptor, exported as lv2_descriptor, with its state
// interface.
#include "lv2/common/qxlv2ports.h"
#include "lv2/plugin/qxlv2plugin.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstring>

namespace {

// Every handle the host passes back is the Plugin that instantiate() returned.
QXLV2::Plugin* instance (LV2_Handle handle)
{
	return static_cast<QXLV2::Plugin*> (handle);
}

LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features)
{
	// Returns null when create() fails, which the host takes as a failed instantiation; the
	// descriptor and bundle path are unused.
	return QXLV2::Plugin::create (sampleRate, features);
}

void connectPort (LV2_Handle handle, uint32_t port, void* data)
{
	instance (handle)->connect (port, data);
}

void activate (LV2_Handle handle)
{
	instance (handle)->activate ();
}

void run (LV2_Handle handle, uint32_t frames)
{
	instance (handle)->run (frames);
}

void deactivate (LV2_Handle handle)
{
	instance (handle)->deactivate ();
}

void cleanup (LV2_Handle handle)
{
	// The only place an instance is freed; the destructor deactivates and terminates the processor
	// when needed.
	delete instance (handle);
}

LV2_State_Status save (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                       const LV2_Feature* const*)
{
	return instance (handle)->save (store, state);
}

LV2_State_Status restore (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                          const LV2_Feature* const*)
{
	return instance (handle)->restore (retrieve, state);
}

const LV2_State_Interface kStateInterface {save, restore};

// Only the state interface is offered; save and restore ignore the flags and features the host
// passes them.
const void* extensionData (const char* uri)
{
	if (uri && std::strcmp (uri, LV2_STATE__interface) == 0)
		return &kStateInterface;
	return nullptr;
}

const LV2_Descriptor kDescriptor = {QXLV2::kPluginUri, instantiate, connectPort,  activate, run,
                                    deactivate,        cleanup,     extensionData};

} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
	// The library holds one plug-in, so any index but 0 ends the host's enumeration.
	return index == 0 ? &kDescriptor : nullptr;
}
