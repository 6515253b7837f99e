// One plug-in instance driven the way a host drives it: the processor created by class ID, its
// controller by the ID the processor names, both initialised with a host context and connected,
// the controller given the processor's state; then set up, activated, processed, saved and
// restored. Tear-down runs in reverse when the instance goes.
#pragma once

#include "hostmodule.h"
#include "parameterchanges.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <memory>
#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {
class HostApplication;
}
} // namespace Steinberg

namespace QXHost {

struct ParameterDescription
{
	ParamID id;
	std::string title;
	std::string units;
	Steinberg::int32 stepCount;
	ParamValue defaultNormalised;
	Steinberg::int32 flags;
};

class PluginInstance
{
public:
	// Creates and initialises the module's first audio effect and its controller. nullptr on
	// failure, with the reason in error.
	static std::unique_ptr<PluginInstance> create (std::shared_ptr<HostModule> module, std::string& error);
	~PluginInstance ();

	PluginInstance (const PluginInstance&) = delete;
	PluginInstance& operator= (const PluginInstance&) = delete;

	Steinberg::Vst::IComponent* component () const { return processorComponent.get (); }
	Steinberg::Vst::IAudioProcessor* processor () const { return audioProcessor.get (); }
	Steinberg::Vst::IEditController* controller () const { return editController.get (); }
	HostModule& module () const { return *hostModule; }

	// Stereo in and out, then the processing setup; false with the reason when refused.
	bool setup (double sampleRate, Steinberg::int32 maxBlock, Steinberg::int32 sampleSize, std::string& error,
	            Steinberg::int32 processMode = Steinberg::Vst::kRealtime);
	// setActive plus setProcessing, in the host's order.
	void start ();
	void stop ();
	bool running () const { return active; }

	// One block of stereo audio with optional parameter changes. Allocates nothing.
	Steinberg::tresult process (float* const* in, float* const* out, Steinberg::int32 numSamples,
	                            Steinberg::Vst::IParameterChanges* changes = nullptr);
	Steinberg::tresult process (double* const* in, double* const* out, Steinberg::int32 numSamples,
	                            Steinberg::Vst::IParameterChanges* changes = nullptr);

	// The processor's state as bytes; false if getState fails.
	bool saveState (std::vector<char>& bytes) const;
	// The bytes handed to the processor's setState and the controller's setComponentState.
	Steinberg::tresult restoreProcessorState (const std::vector<char>& bytes) const;
	Steinberg::tresult restoreControllerState (const std::vector<char>& bytes) const;

	std::vector<ParameterDescription> parameters () const;
	// The controller's display text for a normalised value, or "" if it gives none.
	std::string displayText (ParamID id, ParamValue normalised) const;

private:
	PluginInstance () = default;
	bool build (std::string& error);
	template <typename Sample>
	Steinberg::tresult processBlock (Sample* const* in, Sample* const* out, Steinberg::int32 numSamples,
	                                 Steinberg::int32 sampleSize, Steinberg::Vst::IParameterChanges* changes);

	std::shared_ptr<HostModule> hostModule;
	// The SDK's host context counts no references: it is owned here and outlives both components.
	std::unique_ptr<Steinberg::Vst::HostApplication> hostContext;
	Steinberg::IPtr<Steinberg::Vst::IComponent> processorComponent;
	Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> audioProcessor;
	Steinberg::IPtr<Steinberg::Vst::IEditController> editController;
	bool processorInitialised {false};
	bool controllerInitialised {false};
	bool connected {false};
	bool active {false};

	Steinberg::Vst::ProcessSetup processSetup {};
	Steinberg::Vst::ProcessContext context {};
	Steinberg::Vst::AudioBusBuffers inputBus {}, outputBus {};
	void* inputChannels[2] {};
	void* outputChannels[2] {};
	ParameterChanges outputChanges {1, 1};
};

} // namespace QXHost
