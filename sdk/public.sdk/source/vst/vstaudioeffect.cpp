#include "public.sdk/source/vst/vstaudioeffect.h"

namespace Steinberg {
namespace Vst {

AudioEffect::AudioEffect ()
{
	processSetup.processMode = kRealtime;
	processSetup.symbolicSampleSize = kSample32;
	processSetup.maxSamplesPerBlock = 1024;
	processSetup.sampleRate = 44100.0;
}

static AudioBus* addBus (BusList& list, const TChar* name, SpeakerArrangement arr, BusType busType, int32 flags)
{
	auto* bus = new AudioBus (name, busType, flags, arr);
	list.push_back (IPtr<Bus> (bus, false));
	return bus;
}

static AudioBus* busAt (BusList& list, int32 index)
{
	if (index < 0 || static_cast<size_t> (index) >= list.size ())
		return nullptr;
	return FCast<AudioBus> (list[static_cast<size_t> (index)].get ());
}

AudioBus* AudioEffect::addAudioInput (const TChar* name, SpeakerArrangement arr, BusType busType, int32 flags)
{
	return addBus (audioInputs, name, arr, busType, flags);
}

AudioBus* AudioEffect::addAudioOutput (const TChar* name, SpeakerArrangement arr, BusType busType, int32 flags)
{
	return addBus (audioOutputs, name, arr, busType, flags);
}

AudioBus* AudioEffect::getAudioInput (int32 index)
{
	return busAt (audioInputs, index);
}

AudioBus* AudioEffect::getAudioOutput (int32 index)
{
	return busAt (audioOutputs, index);
}

tresult PLUGIN_API AudioEffect::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                    SpeakerArrangement* outputs, int32 numOuts)
{
	if (numIns < 0 || numOuts < 0)
		return kInvalidArgument;
	if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
		return kInvalidArgument;
	if (static_cast<size_t> (numIns) > audioInputs.size () || static_cast<size_t> (numOuts) > audioOutputs.size ())
		return kResultFalse;

	for (int32 i = 0; i < numIns; ++i)
		if (AudioBus* bus = getAudioInput (i))
			bus->setArrangement (inputs[i]);
	for (int32 i = 0; i < numOuts; ++i)
		if (AudioBus* bus = getAudioOutput (i))
			bus->setArrangement (outputs[i]);
	return kResultOk;
}

tresult PLUGIN_API AudioEffect::getBusArrangement (BusDirection dir, int32 index, SpeakerArrangement& arr)
{
	if (dir != kInput && dir != kOutput)
		return kInvalidArgument;
	BusList* list = getBusList (kAudio, dir);
	if (!list || index < 0 || static_cast<size_t> (index) >= list->size ())
		return kInvalidArgument;
	AudioBus* bus = busAt (*list, index);
	if (!bus)
		return kResultFalse;
	arr = bus->getArrangement ();
	return kResultOk;
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize (int32 symbolicSampleSize)
{
	return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API AudioEffect::setupProcessing (ProcessSetup& setup)
{
	processSetup.processMode = setup.processMode;
	processSetup.maxSamplesPerBlock = setup.maxSamplesPerBlock;
	processSetup.sampleRate = setup.sampleRate;
	if (canProcessSampleSize (setup.symbolicSampleSize) != kResultTrue)
		return kResultFalse;
	processSetup.symbolicSampleSize = setup.symbolicSampleSize;
	return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
