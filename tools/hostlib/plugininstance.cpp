#include "plugininstance.h"

#include "utf16.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

namespace QXHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

std::unique_ptr<PluginInstance> PluginInstance::create (std::shared_ptr<HostModule> module, std::string& error)
{
	std::unique_ptr<PluginInstance> instance (new PluginInstance);
	instance->hostModule = std::move (module);
	if (!instance->build (error))
		return nullptr;
	return instance;
}

bool PluginInstance::build (std::string& error)
{
	const PClassInfo2* effect = hostModule->findClass (kVstAudioEffectClass);
	if (!effect)
	{
		error = "the module has no audio effect class";
		return false;
	}
	processorComponent = hostModule->create<IComponent> (effect->cid);
	if (!processorComponent)
	{
		error = "the factory cannot create the audio effect '" + std::string (effect->name) + "'";
		return false;
	}
	audioProcessor = FUnknownPtr<IAudioProcessor> (processorComponent);
	if (!audioProcessor)
	{
		error = "the audio effect has no IAudioProcessor interface";
		return false;
	}

	hostContext = std::make_unique<HostApplication> ();
	if (processorComponent->initialize (hostContext.get ()) != kResultOk)
	{
		error = "the audio effect refused to initialise";
		return false;
	}
	processorInitialised = true;

	TUID controllerId;
	if (processorComponent->getControllerClassId (controllerId) != kResultOk)
	{
		error = "the audio effect names no controller class";
		return false;
	}
	editController = hostModule->create<IEditController> (controllerId);
	if (!editController)
	{
		error = "the factory cannot create the controller the audio effect names";
		return false;
	}
	if (editController->initialize (hostContext.get ()) != kResultOk)
	{
		error = "the controller refused to initialise";
		return false;
	}
	controllerInitialised = true;

	FUnknownPtr<IConnectionPoint> processorPoint (processorComponent);
	FUnknownPtr<IConnectionPoint> controllerPoint (editController);
	if (processorPoint && controllerPoint)
	{
		processorPoint->connect (controllerPoint);
		controllerPoint->connect (processorPoint);
		connected = true;
	}

	std::vector<char> state;
	if (saveState (state))
		restoreControllerState (state);
	return true;
}

PluginInstance::~PluginInstance ()
{
	stop ();
	if (connected)
	{
		FUnknownPtr<IConnectionPoint> processorPoint (processorComponent);
		FUnknownPtr<IConnectionPoint> controllerPoint (editController);
		processorPoint->disconnect (controllerPoint);
		controllerPoint->disconnect (processorPoint);
	}
	if (controllerInitialised)
		editController->terminate ();
	if (processorInitialised)
		processorComponent->terminate ();
	editController = nullptr;
	audioProcessor = nullptr;
	processorComponent = nullptr;
	hostContext.reset ();
}

bool PluginInstance::setup (double sampleRate, int32 maxBlock, int32 sampleSize, std::string& error, int32 processMode)
{
	SpeakerArrangement stereoIn = SpeakerArr::kStereo;
	SpeakerArrangement stereoOut = SpeakerArr::kStereo;
	if (audioProcessor->setBusArrangements (&stereoIn, 1, &stereoOut, 1) != kResultOk)
	{
		error = "the plug-in does not accept a stereo input and output";
		return false;
	}
	processorComponent->activateBus (kAudio, kInput, 0, true);
	processorComponent->activateBus (kAudio, kOutput, 0, true);

	if (audioProcessor->canProcessSampleSize (sampleSize) != kResultTrue)
	{
		error = sampleSize == kSample64 ? "the plug-in cannot process 64-bit samples"
		                                : "the plug-in cannot process 32-bit samples";
		return false;
	}
	processSetup = {processMode, sampleSize, maxBlock, sampleRate};
	if (audioProcessor->setupProcessing (processSetup) != kResultOk)
	{
		error = "the plug-in refused the processing setup";
		return false;
	}
	context = {};
	context.sampleRate = sampleRate;
	return true;
}

void PluginInstance::start ()
{
	if (active)
		return;
	processorComponent->setActive (true);
	audioProcessor->setProcessing (true);
	active = true;
}

void PluginInstance::stop ()
{
	if (!active)
		return;
	audioProcessor->setProcessing (false);
	processorComponent->setActive (false);
	active = false;
}

template <typename Sample>
tresult PluginInstance::processBlock (Sample* const* in, Sample* const* out, int32 numSamples, int32 sampleSize,
                                      IParameterChanges* changes)
{
	for (int c = 0; c < 2; ++c)
	{
		inputChannels[c] = in[c];
		outputChannels[c] = out[c];
	}
	inputBus.numChannels = outputBus.numChannels = 2;
	inputBus.silenceFlags = outputBus.silenceFlags = 0;
	inputBus.channelBuffers32 = reinterpret_cast<Sample32**> (inputChannels);
	outputBus.channelBuffers32 = reinterpret_cast<Sample32**> (outputChannels);
	outputChanges.clear ();

	ProcessData data;
	data.processMode = processSetup.processMode;
	data.symbolicSampleSize = sampleSize;
	data.numSamples = numSamples;
	data.numInputs = 1;
	data.numOutputs = 1;
	data.inputs = &inputBus;
	data.outputs = &outputBus;
	data.inputParameterChanges = changes;
	data.outputParameterChanges = &outputChanges;
	data.processContext = &context;
	context.state = ProcessContext::kPlaying;
	const tresult result = audioProcessor->process (data);
	context.projectTimeSamples += numSamples;
	return result;
}

tresult PluginInstance::process (float* const* in, float* const* out, int32 numSamples, IParameterChanges* changes)
{
	return processBlock (in, out, numSamples, kSample32, changes);
}

tresult PluginInstance::process (double* const* in, double* const* out, int32 numSamples, IParameterChanges* changes)
{
	return processBlock (in, out, numSamples, kSample64, changes);
}

bool PluginInstance::saveState (std::vector<char>& bytes) const
{
	auto stream = owned (new MemoryStream);
	if (processorComponent->getState (stream) != kResultOk)
		return false;
	bytes.assign (stream->getData (), stream->getData () + stream->getSize ());
	return true;
}

tresult PluginInstance::restoreProcessorState (const std::vector<char>& bytes) const
{
	auto stream = owned (new MemoryStream (const_cast<char*> (bytes.data ()), static_cast<TSize> (bytes.size ())));
	return processorComponent->setState (stream);
}

tresult PluginInstance::restoreControllerState (const std::vector<char>& bytes) const
{
	auto stream = owned (new MemoryStream (const_cast<char*> (bytes.data ()), static_cast<TSize> (bytes.size ())));
	return editController->setComponentState (stream);
}

std::vector<ParameterDescription> PluginInstance::parameters () const
{
	std::vector<ParameterDescription> list;
	const int32 count = editController->getParameterCount ();
	for (int32 i = 0; i < count; ++i)
	{
		ParameterInfo info {};
		if (editController->getParameterInfo (i, info) != kResultOk)
			continue;
		list.push_back ({info.id, toUtf8 (info.title), toUtf8 (info.units), info.stepCount, info.defaultNormalizedValue,
		                 info.flags});
	}
	return list;
}

std::string PluginInstance::displayText (ParamID id, ParamValue normalised) const
{
	String128 text {};
	if (editController->getParamStringByValue (id, normalised, text) != kResultOk)
		return {};
	return toUtf8 (text);
}

} // namespace QXHost
