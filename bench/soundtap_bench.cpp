// The sound tap's cost on the audio thread: the processor with all 31 bands active, its tap on (a
// request keeps it on; the ring is never drained, so every block overwrites), its tap off (no
// request, not connected), and the engine alone without any tap, timed over the same stretches in
// turn. Counters: ns per stereo sample of each, and the tap's cost as a fraction (on / off - 1,
// off / none - 1; the latter also holds the processor's own per-block work, which predates the tap).
#include "bench/enginebenchrig.h"
#include "source/plugprocessor.h"
#include "source/plugstate.h"
#include "tests/support/soundpeer.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace QXBench;

FUnknown* hostContext ()
{
	static HostApplication application;
	return &application;
}

// A processor at 48 kHz with the settings, equalising blocks of noise on its own buffers.
template <typename Sample>
struct ProcessorRig
{
	ProcessorRig (const PlugSettings& settings, int size, Rig& noise) : blockSize (size)
	{
		processor->initialize (hostContext ());
		auto stream = owned (new MemoryStream);
		writeState (settings, stream);
		stream->seek (0, IBStream::kIBSeekSet, nullptr);
		processor->setState (stream);
		ProcessSetup setup {kRealtime, sizeof (Sample) == 8 ? kSample64 : kSample32, size, kRate};
		processor->setupProcessing (setup);
		processor->setActive (true);
		auto [inL, inR, outL, outR] = noise.buffers<Sample> ();
		ins[0] = inL.data ();
		ins[1] = inR.data ();
		outs[0] = outL.data ();
		outs[1] = outR.data ();
		input.numChannels = output.numChannels = 2;
		if constexpr (sizeof (Sample) == 8)
			input.channelBuffers64 = ins, output.channelBuffers64 = outs;
		else
			input.channelBuffers32 = ins, output.channelBuffers32 = outs;
		data.numSamples = size;
		data.symbolicSampleSize = setup.symbolicSampleSize;
		data.numInputs = data.numOutputs = 1;
		data.inputs = &input;
		data.outputs = &output;
	}
	~ProcessorRig ()
	{
		processor->disconnect (&peer);
		processor->setActive (false);
		processor->terminate ();
	}
	// Connected, and asked: the tap is on for the next second of audio.
	void request ()
	{
		processor->connect (&peer);
		auto message = owned (new HostMessage);
		message->setMessageID (Messages::kSoundRequestID);
		processor->notify (message);
		peer.replies.clear ();
	}

	IPtr<PlugProcessor> processor = owned (new PlugProcessor);
	QXTest::SoundPeer peer;
	int blockSize;
	Sample* ins[2];
	Sample* outs[2];
	AudioBusBuffers input, output;
	ProcessData data;
};

template <typename Sample>
void tapCost (benchmark::State& state, int blockSize)
{
	const PlugSettings settings = settingsWithBands (31);
	Rig engine (Steinberg::Vst::qxDefaultKernel (), settings, blockSize);
	ProcessorRig<Sample> on (settings, blockSize, engine), off (settings, blockSize, engine);
	const int blocks = std::max (1, 4096 / blockSize);
	Stretches none, tapOff, tapOn;
	for (auto _ : state)
	{
		on.request (); // well within the second after which the tap would switch itself off
		auto start = Clock::now ();
		for (int b = 0; b < blocks; ++b)
			engine.processBlock<Sample> ();
		none.add (secondsSince (start));
		start = Clock::now ();
		for (int b = 0; b < blocks; ++b)
			off.processor->process (off.data);
		tapOff.add (secondsSince (start));
		start = Clock::now ();
		for (int b = 0; b < blocks; ++b)
			on.processor->process (on.data);
		tapOn.add (secondsSince (start));
	}
	const double samples = static_cast<double> (blocks) * blockSize;
	const double noneNs = none.median () * 1e9 / samples;
	const double offNs = tapOff.median () * 1e9 / samples;
	const double onNs = tapOn.median () * 1e9 / samples;
	state.counters["none_ns"] = noneNs;
	state.counters["off_ns"] = offNs;
	state.counters["on_ns"] = onNs;
	state.counters["on_vs_off"] = onNs / offNs - 1.;
	state.counters["off_vs_none"] = offNs / noneNs - 1.;
}

void registerTapBenches ()
{
	for (int bits : {32, 64})
		for (int blockSize : {32, 64, 512})
		{
			const std::string name =
			    "soundtap/" + std::to_string (bits) + "bit/bands:31/block:" + std::to_string (blockSize);
			auto* b = bits == 32 ? benchmark::RegisterBenchmark (name.c_str (), tapCost<float>, blockSize)
			                     : benchmark::RegisterBenchmark (name.c_str (), tapCost<double>, blockSize);
			b->Unit (benchmark::kMicrosecond);
		}
}

} // namespace

int main (int argc, char** argv)
{
	benchmark::Initialize (&argc, argv);
	if (benchmark::ReportUnrecognizedArguments (argc, argv))
		return 1;
	registerTapBenches ();
	benchmark::RunSpecifiedBenchmarks ();
	benchmark::Shutdown ();
	return 0;
}
