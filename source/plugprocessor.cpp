#include "source/plugprocessor.h"

#include "source/plugcatalogue.h"
#include "source/plugidentity.h"
#include "source/plugmessages.h"
#include "source/plugstate.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {

// Largest work buffer per channel; blocks announced longer are equalised in pieces of this size.
constexpr int32 kMaxWorkSamples = 1 << 16;
// Work buffer for a host that announces no maximum block size (0 or less).
constexpr int32 kDefaultWorkSamples = 1024;

int32 workSamplesFor (int32 announcedMaximum)
{
	return announcedMaximum <= 0 ? kDefaultWorkSamples : std::min (announcedMaximum, kMaxWorkSamples);
}

bool isTwoSpeakers (SpeakerArrangement arrangement)
{
	return arrangement != 0 && SpeakerArr::getChannelCount (arrangement) == 2;
}

// Channels of a bus that a routine may touch: those that exist and have a buffer.
int32 usableChannels (const AudioBusBuffers& bus)
{
	return bus.channelBuffers32 ? bus.numChannels : 0;
}

// Copies each input channel onto the output channel of the same index, unless they share memory.
void copyThrough (const AudioBusBuffers& in, AudioBusBuffers& out, size_t bytes)
{
	const int32 channels = std::min (usableChannels (in), usableChannels (out));
	for (int32 c = 0; c < channels; ++c)
	{
		void* source = in.channelBuffers32[c];
		void* target = out.channelBuffers32[c];
		if (source && target && source != target)
			std::memmove (target, source, bytes);
	}
}

bool allChannelsSilent (const AudioBusBuffers& bus)
{
	if (bus.numChannels <= 0)
		return false;
	const uint64 mask = bus.numChannels >= 64 ? ~uint64 (0) : (uint64 (1) << bus.numChannels) - 1;
	return (bus.silenceFlags & mask) == mask;
}

bool isStereoWithBuffers (const AudioBusBuffers& bus)
{
	return bus.numChannels >= 2 && bus.channelBuffers32 && bus.channelBuffers32[0] && bus.channelBuffers32[1];
}

} // namespace

PlugProcessor::PlugProcessor ()
{
	setControllerClass (Identity::controllerUID ());
}

PlugProcessor::~PlugProcessor () = default;

FUnknown* PlugProcessor::createInstance (void*)
{
	return static_cast<IAudioProcessor*> (new PlugProcessor);
}

tresult PLUGIN_API PlugProcessor::initialize (FUnknown* context)
{
	if (AudioEffect::initialize (context) != kResultOk)
		return kResultFalse;
	addAudioInput (STR16 ("AudioInput"), SpeakerArr::kStereo);
	addAudioOutput (STR16 ("AudioOutput"), SpeakerArr::kStereo);
	engine.reset ();
	active = false;
	setUp = false;
	return kResultOk;
}

tresult PLUGIN_API PlugProcessor::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                      SpeakerArrangement* outputs, int32 numOuts)
{
	if (numIns > 0 && (!inputs || !isTwoSpeakers (inputs[0])))
		return kResultFalse;
	if (numOuts > 0 && (!outputs || !isTwoSpeakers (outputs[0])))
		return kResultFalse;
	return AudioEffect::setBusArrangements (inputs, numIns, outputs, numOuts);
}

tresult PLUGIN_API PlugProcessor::canProcessSampleSize (int32 symbolicSampleSize)
{
	return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API PlugProcessor::setupProcessing (ProcessSetup& setup)
{
	// An unusable sample size or rate refuses the whole set-up: the engine keeps the filters, rate
	// and block size of the last valid one, the base its stored setup.
	if (canProcessSampleSize (setup.symbolicSampleSize) != kResultTrue)
		return kResultFalse;
	if (!QXEqualiser::isUsableSampleRate (setup.sampleRate))
		return kInvalidArgument;
	// While active the audio thread uses the rate and the buffers: a host that sets up then (some
	// validators and older hosts do) gets the new set-up at its next activation.
	if (active)
	{
		pendingSetup = setup;
		setupPending = true;
		return kResultOk;
	}
	return applySetup (setup);
}

// The engine equalises longer blocks in pieces, so a huge announced maximum need not make
// activation allocate (and zero) gigabytes, and an unannounced one still gets a buffer.
tresult PlugProcessor::applySetup (ProcessSetup& setup)
{
	engine.setProcessing (setup.sampleRate, workSamplesFor (setup.maxSamplesPerBlock));
	const tresult result = AudioEffect::setupProcessing (setup);
	setUp = true;
	sendSampleRate ();
	return result;
}

void PlugProcessor::sendSampleRate () const
{
	if (!setUp || !getPeer ())
		return;
	IPtr<IMessage> message = owned (allocateMessage ());
	if (!message || !message->getAttributes ())
		return;
	message->setMessageID (Messages::kSampleRateID);
	message->getAttributes ()->setFloat (Messages::kSampleRateAttribute, engine.sampleRate);
	sendMessage (message);
}

tresult PLUGIN_API PlugProcessor::connect (IConnectionPoint* other)
{
	const tresult result = AudioEffect::connect (other);
	if (result == kResultOk)
		sendSampleRate ();
	return result;
}

tresult PLUGIN_API PlugProcessor::disconnect (IConnectionPoint* other)
{
	tap.stop ();
	return AudioEffect::disconnect (other);
}

tresult PLUGIN_API PlugProcessor::notify (IMessage* message)
{
	if (!message || !message->getMessageID () || std::strcmp (message->getMessageID (), Messages::kSoundRequestID) != 0)
		return AudioEffect::notify (message);
	if (!getPeer ())
		return kResultFalse;
	tap.request ();
	sendSound ();
	return kResultOk;
}

void PlugProcessor::sendSound ()
{
	const int64 capacity = static_cast<int64> (soundFrames.size () / QXSoundRing::kValuesPerFrame);
	const QXSoundRing::Read read = tap.drain (soundFrames.data (), capacity);
	if (read.frames == 0)
		return;
	IPtr<IMessage> message = owned (allocateMessage ());
	if (!message || !message->getAttributes ())
		return;
	IAttributeList& attributes = *message->getAttributes ();
	message->setMessageID (Messages::kSoundDataID);
	attributes.setFloat (Messages::kSoundSampleRateAttribute, engine.sampleRate);
	attributes.setInt (Messages::kSoundFirstFrameAttribute, read.firstIndex);
	attributes.setInt (Messages::kSoundDroppedAttribute, read.dropped);
	// Floats in memory order: little-endian on every platform the plug-in is built for.
	attributes.setBinary (Messages::kSoundFramesAttribute, soundFrames.data (),
	                      static_cast<uint32> (read.frames * Messages::kSoundFrameBytes));
	sendMessage (message);
}

tresult PLUGIN_API PlugProcessor::setActive (TBool state)
{
	// The audio thread is quiet here: whatever setState sent it is taken over now, and its last
	// snapshot is `settings` itself.
	takePendingState ();
	StateMessage stale;
	stateFromAudio.read (stale);
	mainView = settings;
	if (setupPending)
	{
		setupPending = false;
		applySetup (pendingSetup);
	}

	active = state;
	if (!state)
	{
		engine.deactivate ();
		tap.release ();
		soundFrames = {};
		return AudioEffect::setActive (state);
	}
	// The tap's ring and the reply's frames are made here, never on the audio thread; without them
	// the editor gets no sound, and the audio is unaffected.
	if (tap.prepare (engine.sampleRate))
		soundFrames.assign (static_cast<size_t> (tap.capacity ()) * QXSoundRing::kValuesPerFrame, 0.f);
	// Without work buffers `process` passes audio through unchanged; the host is told.
	const bool allocated = engine.activate (settings);
	AudioEffect::setActive (state);
	return allocated ? kResultOk : kOutOfMemory;
}

bool PlugProcessor::takePendingState ()
{
	StateMessage message;
	if (!stateToAudio.read (message))
		return false;
	settings = message.settings;
	takenGeneration = message.generation;
	updateFilters (false);
	return true;
}

void PlugProcessor::applyParameterChanges (IParameterChanges& changes)
{
	const int32 count = changes.getParameterCount ();
	for (int32 index = 0; index < count; ++index)
	{
		IParamValueQueue* queue = changes.getParameterData (index);
		if (!queue)
			continue;
		const int32 points = queue->getPointCount ();
		const ParamID id = queue->getParameterId ();
		int32 offset = 0;
		ParamValue value = 0.;
		if (id <= Catalogue::kBypassId && points > 0 && queue->getPoint (points - 1, offset, value) == kResultOk)
		{
			if (id == Catalogue::kLevelId)
				settings.level = value;
			else if (id == Catalogue::kBypassId)
				settings.bypass = value > 0.5;
			else
				settings.bands[id - Catalogue::kFirstBandId] = value;
		}
		updateFilters (false);
	}
}

tresult PLUGIN_API PlugProcessor::process (ProcessData& data)
{
	bool changed = takePendingState ();
	if (data.inputParameterChanges && data.inputParameterChanges->getParameterCount () > 0)
	{
		applyParameterChanges (*data.inputParameterChanges);
		changed = true;
	}
	if (changed)
		stateFromAudio.write ({settings, takenGeneration});

	if (data.numInputs <= 0 || data.numOutputs <= 0 || !data.inputs || !data.outputs)
		return kResultOk;
	if (data.numSamples <= 0)
		return kResultOk;

	AudioBusBuffers& in = data.inputs[0];
	AudioBusBuffers& out = data.outputs[0];
	const bool is64 = data.symbolicSampleSize == kSample64;
	const bool tapped = tap.begin (data.numSamples);
	if (tapped)
		tapBus (in, 0, is64, allChannelsSilent (in));
	processBuses (in, out, data.numSamples, is64);
	if (tapped)
	{
		tapBus (out, 2, is64, allChannelsSilent (out));
		tap.end ();
	}
	return kResultOk;
}

void PlugProcessor::tapBus (const AudioBusBuffers& bus, int first, bool is64, bool silent)
{
	const int32 channels = silent ? 0 : usableChannels (bus);
	for (int c = 0; c < 2; ++c)
		if (is64)
			tap.store (first + c, c < channels ? bus.channelBuffers64[c] : nullptr);
		else
			tap.store (first + c, c < channels ? bus.channelBuffers32[c] : nullptr);
}

void PlugProcessor::processBuses (AudioBusBuffers& in, AudioBusBuffers& out, int32 numSamples, bool is64)
{
	const size_t bytes = static_cast<size_t> (numSamples) * (is64 ? sizeof (Sample64) : sizeof (Sample32));
	const bool equalise =
	    !settings.bypass && engine.isActive () && isStereoWithBuffers (in) && isStereoWithBuffers (out);
	// Bypassed, the filters come to rest: when bypass ends they start from rest, as at activation.
	if (settings.bypass)
		engine.restFilters ();

	if (allChannelsSilent (in))
	{
		// Silence still equalised while the filters may ring, so that their tail comes out whole.
		out.silenceFlags = 0;
		if (equalise && (is64 ? engine.processSilence64 (out.channelBuffers64, numSamples)
		                      : engine.processSilence32 (out.channelBuffers32, numSamples)))
			return;
		out.silenceFlags = in.silenceFlags;
		const int32 channels = std::min (usableChannels (in), usableChannels (out));
		for (int32 c = 0; c < channels; ++c)
		{
			void* target = out.channelBuffers32[c];
			if (target && target != in.channelBuffers32[c])
				std::memset (target, 0, bytes);
		}
		return;
	}
	out.silenceFlags = 0;

	// Bypassed, inactive (no work buffers) or not stereo: the input passes unchanged.
	if (!equalise)
	{
		copyThrough (in, out, bytes);
		return;
	}

	if (is64)
		processBlock64 (in.channelBuffers64, out.channelBuffers64, numSamples);
	else
		processBlock32 (in.channelBuffers32, out.channelBuffers32, numSamples);
}

uint32 PLUGIN_API PlugProcessor::getTailSamples ()
{
	const int64 samples = engine.tailSamples ();
	return samples >= kInfiniteTail ? kInfiniteTail - 1 : static_cast<uint32> (samples);
}

const PlugSettings& PlugProcessor::latestSettings ()
{
	if (!active)
		return settings;
	// Snapshots made before the audio thread took over the last state sent are stale.
	StateMessage snapshot;
	if (stateFromAudio.read (snapshot) && snapshot.generation == sentGeneration)
		mainView = snapshot.settings;
	return mainView;
}

tresult PLUGIN_API PlugProcessor::getState (IBStream* state)
{
	return writeState (latestSettings (), state);
}

tresult PLUGIN_API PlugProcessor::setState (IBStream* state)
{
	PlugSettings read = latestSettings ();
	const tresult result = readState (read, state);
	if (!active)
	{
		settings = read;
		updateFilters (false);
	}
	else if (result == kResultOk)
	{
		// The audio thread takes it over at the start of its next block.
		mainView = read;
		stateToAudio.write ({read, ++sentGeneration});
	}
	return result;
}

} // namespace Vst
} // namespace Steinberg
