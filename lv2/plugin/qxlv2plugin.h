// One instance of the LV2 plug-in: the VST 3 processor (PlugProcessor) driven the way a VST 3 host
// drives it, so that the arithmetic is the same by construction. run() hands the processor the
// control ports that changed as one block's parameter changes, then the audio as 32-bit buffers.
#pragma once

#include "lv2/common/qxlv2ports.h"
#include "lv2/plugin/qxlv2controls.h"
#include "lv2/plugin/qxlv2parameterchanges.h"
#include "lv2/plugin/qxlv2settingsstore.h"
#include "lv2/plugin/qxlv2soundports.h"
#include "source/plugprocessor.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstdint>

namespace QXLV2 {

class Plugin
{
public:
	// Null for a sample rate the processor refuses.
	static Plugin* create (double sampleRate, const LV2_Feature* const* features);
	~Plugin ();
	Plugin (const Plugin&) = delete;
	Plugin& operator= (const Plugin&) = delete;

	void connect (uint32_t port, void* data);
	// The control ports' values hold from the first sample after activation, as a project's do when
	// it is opened; the filters and the level start from rest at them.
	void activate ();
	void run (uint32_t frames);
	void deactivate ();

	// The LV2 state: the editor's settings block the UI last sent (the parameters are the control
	// ports, which hosts save themselves). save() may run beside run(); restore() never does.
	// Without urid:map there is nothing to save and nothing is restored.
	LV2_State_Status save (LV2_State_Store_Function store, LV2_State_Handle handle);
	LV2_State_Status restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

private:
	Plugin () = default;
	bool setUp (double sampleRate, const LV2_Feature* const* features);
	// The processor's process() for one block of at most kMaxBlock frames (0 for changes alone).
	void process (int32_t frames, uint32_t offset, bool withChanges);
	// The outputs that are connected, silent: for a block that cannot be processed.
	void silenceOutputs (uint32_t frames);

	// Frames the processor is handed at once.
	static constexpr uint32_t kMaxBlock = 1u << 16;

	Steinberg::IPtr<Steinberg::Vst::PlugProcessor> processor;
	bool active {false};
	ControlPorts controls;
	ParameterChanges changes;
	SettingsStore settings;
	SoundPorts sound;
	LV2_URID settingsKey {0}, chunkType {0};
	const float* inputs[2] {};
	float* outputs[2] {};
};

} // namespace QXLV2
