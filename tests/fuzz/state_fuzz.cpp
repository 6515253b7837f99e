// Any bytes as a saved state: readState, the processor's setState/getState (inactive and while
// active) and the controller's setComponentState never crash, read all or nothing, and write the
// 268 bytes back as they were read; the damaged values never drive the output beyond the
// catalogue's range nor show as "nan" in the controller.
#include "source/plugcontroller.h"
#include "source/plugprocessor.h"
#include "source/plugstate.h"
#include "tests/fuzz/fuzzsupport.h"

#include "pluginterfaces/base/ustring.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace QXFuzz;

constexpr size_t kLevelOffset = 8;
constexpr size_t kBypassOffset = 264;

// Settings whose every bit differs from what any successful read of these bytes could leave.
PlugSettings sentinel ()
{
	PlugSettings s;
	s.level = -7.25;
	s.bands.fill (-3.5);
	s.bypass = true;
	return s;
}

bool sameBits (const PlugSettings& a, const PlugSettings& b)
{
	return std::memcmp (&a.level, &b.level, sizeof (double)) == 0 &&
	       std::memcmp (a.bands.data (), b.bands.data (), sizeof (double) * a.bands.size ()) == 0 &&
	       a.bypass == b.bypass;
}

// What a complete read of the first 268 bytes must give, decoded here byte by byte.
PlugSettings decode (const uint8_t* data)
{
	auto littleEndian = [data] (size_t offset, size_t count) {
		uint64_t value = 0;
		for (size_t i = 0; i < count; ++i)
			value |= uint64_t (data[offset + i]) << (8 * i);
		return value;
	};
	PlugSettings s;
	uint64_t bits = littleEndian (kLevelOffset, 8);
	std::memcpy (&s.level, &bits, 8);
	for (size_t band = 0; band < s.bands.size (); ++band)
	{
		bits = littleEndian (kLevelOffset + 8 * (band + 1), 8);
		std::memcpy (&s.bands[band], &bits, 8);
	}
	s.bypass = static_cast<int32_t> (littleEndian (kBypassOffset, 4)) > 0;
	return s;
}

// The stream writeState must produce for `s`: leading word 0, the doubles' bits, bypass 0 or 1.
std::vector<uint8_t> expectedStream (const uint8_t* data, const PlugSettings& s)
{
	std::vector<uint8_t> bytes (data, data + kStateStreamSize);
	std::memset (bytes.data (), 0, 8);
	std::memset (bytes.data () + kBypassOffset, 0, 4);
	bytes[kBypassOffset] = s.bypass ? 1 : 0;
	return bytes;
}

void checkReader (const uint8_t* data, size_t size)
{
	PlugSettings settings = sentinel ();
	auto stream = streamOf (data, size);
	const tresult result = readState (settings, stream);
	if (size < static_cast<size_t> (kStateStreamSize))
	{
		check (result == kResultFalse, "short stream reads as failure");
		check (sameBits (settings, sentinel ()), "failed read leaves the target untouched");
		return;
	}
	check (result == kResultOk, "complete stream reads");
	check (sameBits (settings, decode (data)), "every field read as stored");
	int64 position = 0;
	stream->tell (&position);
	check (position == kStateStreamSize, "bytes after the 268th stay unread");
}

IPtr<PlugProcessor> makeProcessor (bool active)
{
	auto processor = owned (new PlugProcessor);
	processor->initialize (host ());
	ProcessSetup setup {kRealtime, kSample32, 64, 48000.};
	processor->setupProcessing (setup);
	if (active)
		processor->setActive (true);
	return processor;
}

// A block of full-scale noise-like input through a processor that took the damaged state: finite,
// and no louder than the catalogue's ranges allow.
void checkOutputBounded (PlugProcessor& processor)
{
	float inL[64], inR[64], outL[64], outR[64];
	for (int n = 0; n < 64; ++n)
	{
		inL[n] = (n * 37 % 64) / 32.f - 1.f;
		inR[n] = n % 2 ? 1.f : -1.f;
	}
	float* ins[2] = {inL, inR};
	float* outs[2] = {outL, outR};
	AudioBusBuffers input, output;
	input.numChannels = output.numChannels = 2;
	input.channelBuffers32 = ins;
	output.channelBuffers32 = outs;
	ProcessData data;
	data.numSamples = 64;
	data.symbolicSampleSize = kSample32;
	data.numInputs = data.numOutputs = 1;
	data.inputs = &input;
	data.outputs = &output;
	processor.process (data);
	for (int n = 0; n < 64; ++n)
		check (std::fabs (outL[n]) <= maxGain () && std::fabs (outR[n]) <= maxGain (),
		       "output finite and within the catalogue's gain range");
}

void checkProcessor (const uint8_t* data, size_t size, bool active)
{
	auto processor = makeProcessor (active);
	auto before = owned (new MemoryStream);
	check (processor->getState (before) == kResultOk, "getState writes");

	const tresult result = processor->setState (streamOf (data, size));
	auto after = owned (new MemoryStream);
	check (processor->getState (after) == kResultOk, "getState writes");
	const std::vector<uint8_t> saved = bytesOf (*after);
	check (saved.size () == static_cast<size_t> (kStateStreamSize), "a state is 268 bytes");
	if (size < static_cast<size_t> (kStateStreamSize))
	{
		check (result == kResultFalse, "short state refused");
		check (saved == bytesOf (*before), "refused state changes nothing");
		return;
	}
	check (result == kResultOk, "complete state taken");
	check (saved == expectedStream (data, decode (data)), "state written back as read");
	if (active)
		checkOutputBounded (*processor);

	// Once processed, the audio thread's copy comes back unchanged as well.
	auto again = owned (new MemoryStream);
	processor->getState (again);
	check (bytesOf (*again) == saved, "state unchanged by processing");
}

std::string ascii (const String128 text)
{
	char buffer[256] = {};
	UString (const_cast<TChar*> (text), 128).toAscii (buffer, sizeof (buffer));
	return buffer;
}

void checkController (const uint8_t* data, size_t size)
{
	auto controller = owned (new PlugController);
	controller->initialize (host ());
	const tresult result = controller->setComponentState (streamOf (data, size));
	check ((result == kResultOk) == (size >= static_cast<size_t> (kStateStreamSize)),
	       "controller reads all or nothing");
	for (ParamID id = 0; id <= 32; ++id)
	{
		const ParamValue value = controller->getParamNormalized (id);
		check (value >= 0. && value <= 1., "parameter value within 0..1");
		String128 text {};
		controller->getParamStringByValue (id, value, text);
		const std::string shown = ascii (text);
		check (shown.find ("nan") == std::string::npos && shown.find ("inf") == std::string::npos,
		       "display text is a number");
	}
	controller->terminate ();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	checkReader (data, size);
	checkProcessor (data, size, false);
	checkProcessor (data, size, true);
	checkController (data, size);
	return 0;
}
