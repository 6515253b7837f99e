// The audio processor: a stereo VST 3 effect that equalises through QXEqualiser.
#pragma once

#include "source/engine/qxequaliser.h"
#include "source/engine/plugsettings.h"
#include "source/qxsoundtap.h"
#include "source/qxtriplebuffer.h"

#include "public.sdk/source/vst/vstaudioeffect.h"

#include <vector>

namespace Steinberg {
namespace Vst {

class PlugProcessor : public AudioEffect
{
public:
	PlugProcessor ();
	~PlugProcessor () override;

	static FUnknown* createInstance (void* context);

	tresult PLUGIN_API initialize (FUnknown* context) SMTG_OVERRIDE;
	tresult PLUGIN_API setBusArrangements (SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
	                                       int32 numOuts) SMTG_OVERRIDE;
	tresult PLUGIN_API canProcessSampleSize (int32 symbolicSampleSize) SMTG_OVERRIDE;
	tresult PLUGIN_API setupProcessing (ProcessSetup& setup) SMTG_OVERRIDE;
	tresult PLUGIN_API setActive (TBool state) SMTG_OVERRIDE;
	tresult PLUGIN_API process (ProcessData& data) SMTG_OVERRIDE;
	// The longest the filters can ring after the input stops, at the rate they are designed for.
	uint32 PLUGIN_API getTailSamples () SMTG_OVERRIDE;
	tresult PLUGIN_API setState (IBStream* state) SMTG_OVERRIDE;
	tresult PLUGIN_API getState (IBStream* state) SMTG_OVERRIDE;
	// A controller connected after a set-up learns its sample rate at once.
	tresult PLUGIN_API connect (IConnectionPoint* other) SMTG_OVERRIDE;
	// Disconnected, the tap is off at once.
	tresult PLUGIN_API disconnect (IConnectionPoint* other) SMTG_OVERRIDE;
	// A sound request from the controller (main thread) switches the tap on for about a second and
	// is answered with one reply of the sound tapped since the last reply, if there is any (a reply
	// without frames is never sent); everything else goes to the base.
	tresult PLUGIN_API notify (IMessage* message) SMTG_OVERRIDE;

	// The engine's routines, under the names the processor uses for them.
	void updateFilters (bool resetSmoothing) { engine.updateFilters (settings, resetSmoothing); }
	void processBlock32 (Sample32** inputs, Sample32** outputs, int32 numSamples)
	{
		engine.processBlock32 (inputs, outputs, numSamples);
	}
	void processBlock64 (Sample64** inputs, Sample64** outputs, int32 numSamples)
	{
		engine.processBlock64 (inputs, outputs, numSamples);
	}

	// For tests and tools: the settings the processor works with, and its engine.
	const PlugSettings& currentSettings () const { return settings; }
	const QXEqualiser& equaliser () const { return engine; }

private:
	// A state handed from the host's main thread to the audio thread, or back.
	struct StateMessage
	{
		PlugSettings settings;
		uint32 generation {0}; // counts setState calls that arrived while active
	};

	void applyParameterChanges (IParameterChanges& changes);
	// Hands a checked set-up to the engine and the base; only while nothing processes.
	tresult applySetup (ProcessSetup& setup);
	// Main thread: tells a connected controller the rate the filters are designed for.
	void sendSampleRate () const;
	// Main thread: drains the tap into one sound reply to the connected controller, if it holds any.
	void sendSound ();
	// Audio side: what `process` does to one block's buses, and the tap's copy of one bus (values
	// `first` and `first + 1` of each frame; zeros for a silent bus or a missing channel).
	void processBuses (AudioBusBuffers& in, AudioBusBuffers& out, int32 numSamples, bool is64);
	void tapBus (const AudioBusBuffers& bus, int first, bool is64, bool silent);
	// Audio side: takes over a state that setState sent while active. True if there was one.
	bool takePendingState ();
	// Main side: the newest settings, including what the audio thread has changed since.
	const PlugSettings& latestSettings ();

	PlugSettings settings; // the audio thread's while active, the main thread's otherwise
	QXEqualiser engine;
	bool active {false}; // main thread only
	// A set-up that came while active: taken over at the next setActive, when audio is quiet.
	ProcessSetup pendingSetup {};
	bool setupPending {false};
	bool setUp {false}; // a set-up took effect since initialize

	QXTripleBuffer<StateMessage> stateToAudio;
	QXTripleBuffer<StateMessage> stateFromAudio;
	uint32 takenGeneration {0}; // audio side: generation of the last state taken over
	uint32 sentGeneration {0};  // main side: generation of the last state sent
	PlugSettings mainView;      // main side: what getState saves while active

	QXSoundTap tap;
	std::vector<float> soundFrames; // main side: a reply's frames, as many as the tap's ring holds
};

} // namespace Vst
} // namespace Steinberg
