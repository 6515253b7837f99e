/*
 * Hosts the VST 3 processor behind the LV2 callbacks. setUp() initialises the processor for one
 * stereo bus and prepares the sound ports on the settings store. run() cuts the audio into blocks
 * for process(), which attaches the changed controls to the first block and taps the audio around
 * the processor. The run is then closed so that the answers are forged. save() and restore() move
 * the settings block between the store and the host's state.
 */
#include "lv2/plugin/qxlv2plugin.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace QXLV2 {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

const void* findFeature (const LV2_Feature* const* features, const char* uri)
{
	for (; features && *features; ++features)
		if ((*features)->URI && std::strcmp ((*features)->URI, uri) == 0)
			return (*features)->data;
	return nullptr;
}

// The host's largest block, when its options tell it (0 otherwise: the processor then picks).
int32 maxBlockFromOptions (const LV2_Options_Option* options, const LV2_URID_Map* map)
{
	if (!options || !map)
		return 0;
	const LV2_URID maxLength = map->map (map->handle, LV2_BUF_SIZE__maxBlockLength);
	const LV2_URID atomInt = map->map (map->handle, LV2_ATOM__Int);
	// The options array ends with an entry whose key and value are both zero; only an Int of
	// exactly four bytes is taken.
	for (; options->key || options->value; ++options)
		if (options->key == maxLength && options->type == atomInt && options->size == sizeof (int32_t) &&
		    options->value)
			return *static_cast<const int32_t*> (options->value);
	return 0;
}

} // namespace

Plugin* Plugin::create (double sampleRate, const LV2_Feature* const* features)
{
	Plugin* plugin = new (std::nothrow) Plugin;
	// A failed allocation returns null directly, while a failed setUp frees the half-built
	// instance, and its destructor terminates any processor it holds.
	if (plugin && !plugin->setUp (sampleRate, features))
	{
		delete plugin;
		return nullptr;
	}
	return plugin;
}

bool Plugin::setUp (double sampleRate, const LV2_Feature* const* features)
{
	processor = owned (new (std::nothrow) PlugProcessor);
	if (!processor || processor->initialize (nullptr) != kResultOk)
		return false;
	SpeakerArrangement stereo = SpeakerArr::kStereo;
	if (processor->setBusArrangements (&stereo, 1, &stereo, 1) != kResultOk)
		return false;
	processor->activateBus (kAudio, kInput, 0, true);
	processor->activateBus (kAudio, kOutput, 0, true);

	const auto* map = static_cast<const LV2_URID_Map*> (findFeature (features, LV2_URID__map));
	const auto* options = static_cast<const LV2_Options_Option*> (findFeature (features, LV2_OPTIONS__options));
	// A max block of 0 is passed when the host gives no option, but run() never hands over more
	// than kMaxBlock frames at once.
	ProcessSetup setup {kRealtime, kSample32, maxBlockFromOptions (options, map), sampleRate};
	if (processor->setupProcessing (setup) != kResultOk)
		return false;
	// Without the map (or the memory for the tap) the UI gets no sound; the audio is unaffected.
	sound.prepare (map, sampleRate, settings);
	if (map && map->map)
	{
		// If these stay 0, save() and restore() do nothing.
		settingsKey = map->map (map->handle, kEditorSettingsKeyUri);
		chunkType = map->map (map->handle, LV2_ATOM__Chunk);
	}
	return true;
}

LV2_State_Status Plugin::save (LV2_State_Store_Function store, LV2_State_Handle handle)
{
	if (!store || !settingsKey)
		return LV2_STATE_SUCCESS;
	// Sized for the largest block the store keeps. read() may run while run() writes a new block,
	// and it retries until it has a consistent copy.
	uint8_t bytes[kMaxEditorSettingsBytes];
	const uint32_t size = settings.read (bytes);
	if (size == 0)
		return LV2_STATE_SUCCESS;
	return store (handle, settingsKey, bytes, size, chunkType, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Plugin::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
	if (!retrieve || !settingsKey)
		return LV2_STATE_SUCCESS;
	size_t size = 0;
	uint32_t type = 0;
	uint32_t flags = 0;
	const void* value = retrieve (handle, settingsKey, &size, &type, &flags);
	// A state without the block (or with one this version cannot take) gives the UI its defaults.
	if (!value || type != chunkType || size > kMaxEditorSettingsBytes ||
	    !settings.write (value, static_cast<uint32_t> (size)))
		settings.clear ();
	return LV2_STATE_SUCCESS;
}

Plugin::~Plugin ()
{
	if (processor)
	{
		// An instance freed while still active is deactivated here first.
		if (active)
			processor->setActive (false);
		processor->terminate ();
	}
}

void Plugin::connect (uint32_t port, void* data)
{
	switch (port)
	{
		case kInL:
		case kInR: inputs[port - kInL] = static_cast<const float*> (data); break;
		case kOutL:
		case kOutR: outputs[port - kOutL] = static_cast<float*> (data); break;
		case kSoundRequest: sound.connectRequest (static_cast<const LV2_Atom_Sequence*> (data)); break;
		case kSoundData: sound.connectData (static_cast<LV2_Atom_Sequence*> (data)); break;
		default:
			// Any other index from 4 to 36 is a control port; anything else is ignored.
			if (isControlPort (port))
				controls.connect (paramIdOfPort (port), static_cast<const float*> (data));
			break;
	}
}

void Plugin::activate ()
{
	if (active)
		return;
	// Hands the processor the ports' values while it is inactive: activation designs every filter
	// for them and starts the level at its target.
	process (0, 0, true);
	processor->setActive (true);
	processor->setProcessing (true);
	active = true;
}

void Plugin::deactivate ()
{
	if (!active)
		return;
	processor->setProcessing (false);
	processor->setActive (false);
	active = false;
}

void Plugin::run (uint32_t frames)
{
	sound.beginRun (frames);
	// Unless all four audio ports are connected, the run only delivers the control changes and
	// zeroes whichever outputs exist.
	const bool audio = inputs[0] && inputs[1] && outputs[0] && outputs[1];
	if (frames == 0 || !audio)
	{
		process (0, 0, true);
		silenceOutputs (frames);
	}
	else
	{
		for (uint32_t done = 0; done < frames;)
		{
			// For example, 150000 frames run as blocks of 65536, 65536 and 18928 at offsets 0,
			// 65536 and 131072. Only the first block carries the control changes, at its offset 0.
			const uint32_t block = std::min (frames - done, kMaxBlock);
			process (static_cast<int32_t> (block), done, done == 0);
			done += block;
		}
	}
	sound.endRun ();
}

void Plugin::process (int32_t frames, uint32_t offset, bool withChanges)
{
	changes.clear ();
	if (withChanges)
		controls.collect (changes);
	// A changes-only call with nothing changed skips the processor entirely.
	if (frames == 0 && changes.getParameterCount () == 0)
		return;

	float* in[2] = {const_cast<float*> (inputs[0]), const_cast<float*> (inputs[1])};
	float* out[2] = {outputs[0], outputs[1]};
	// Pointers are offset only for audio blocks; with 0 frames they may be null and stay
	// untouched.
	for (int c = 0; c < 2 && frames > 0; ++c)
	{
		in[c] += offset;
		out[c] += offset;
	}
	AudioBusBuffers inBus;
	inBus.numChannels = 2;
	inBus.silenceFlags = 0;
	inBus.channelBuffers32 = in;
	AudioBusBuffers outBus;
	outBus.numChannels = 2;
	outBus.silenceFlags = 0;
	outBus.channelBuffers32 = out;

	ProcessData data;
	data.processMode = kRealtime;
	data.symbolicSampleSize = kSample32;
	data.numSamples = frames;
	data.numInputs = 1;
	data.numOutputs = 1;
	data.inputs = &inBus;
	data.outputs = &outBus;
	data.inputParameterChanges = &changes;

	// The input is copied before process(), which may overwrite it when the host gives input and
	// output the same buffer.
	const bool tapped = frames > 0 && sound.tapBegin (frames);
	if (tapped)
		sound.tapInput (in[0], in[1]);
	processor->process (data);
	if (tapped)
	{
		sound.tapOutput (out[0], out[1]);
		sound.tapEnd ();
	}
}

void Plugin::silenceOutputs (uint32_t frames)
{
	for (float* output : outputs)
		if (output && frames > 0)
			std::fill (output, output + frames, 0.f);
}

} // namespace QXLV2
