// What the LV2 plug-in costs over the VST 3 processor it wraps: run() of the built qx_morvane.so
// (loaded with dlopen, as a host loads it) against the processor's process() in this program, both
// at 48 kHz with all 31 bands active, at 32- and 512-frame blocks; steady, and with one band moved
// every block (a port written by the host, a parameter queue for the processor). Counter: ns per
// stereo frame.
#include "lv2/common/qxlv2ports.h"
#include "source/plugcatalogue.h"
#include "source/plugprocessor.h"
#include "tests/support/parameterchanges.h"

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr double kRate = 48000.;

float bandDb (int band)
{
	return static_cast<float> ((band % 9) - 4) * 2.5f + 0.5f;
}

struct Noise
{
	explicit Noise (int frames) : left (frames), right (frames), outLeft (frames), outRight (frames)
	{
		std::mt19937 rng (7);
		std::uniform_real_distribution<float> value (-0.5f, 0.5f);
		for (int n = 0; n < frames; ++n)
			left[n] = value (rng), right[n] = value (rng);
	}
	std::vector<float> left, right, outLeft, outRight;
};

LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
	auto& uris = *static_cast<std::vector<std::string>*> (handle);
	for (size_t index = 0; index < uris.size (); ++index)
		if (uris[index] == uri)
			return static_cast<LV2_URID> (index + 1);
	uris.emplace_back (uri);
	return static_cast<LV2_URID> (uris.size ());
}

void lv2Run (benchmark::State& state, bool moving)
{
	static void* library = ::dlopen (QX_BENCH_LV2_BUNDLE "/qx_morvane.so", RTLD_NOW | RTLD_LOCAL);
	if (!library)
	{
		state.SkipWithError ("the LV2 plug-in does not load");
		return;
	}
	const auto entry = reinterpret_cast<const LV2_Descriptor* (*)(uint32_t)> (::dlsym (library, "lv2_descriptor"));
	const LV2_Descriptor* descriptor = entry (0);
	std::vector<std::string> uris;
	LV2_URID_Map map {&uris, &mapUri};
	const LV2_Feature mapFeature {LV2_URID__map, &map};
	const LV2_Feature* features[] = {&mapFeature, nullptr};
	LV2_Handle handle = descriptor->instantiate (descriptor, kRate, QX_BENCH_LV2_BUNDLE "/", features);
	const int frames = static_cast<int> (state.range (0));
	Noise noise (frames);
	std::vector<float> controls (QXLV2::kNumControls, 0.f);
	for (int band = 0; band < 31; ++band)
		controls[1 + band] = bandDb (band);
	controls[QXLV2::kEnabled - QXLV2::kFirstControl] = 1.f;
	for (uint32_t port = QXLV2::kFirstControl; port <= QXLV2::kEnabled; ++port)
		descriptor->connect_port (handle, port, &controls[port - QXLV2::kFirstControl]);
	descriptor->connect_port (handle, QXLV2::kInL, noise.left.data ());
	descriptor->connect_port (handle, QXLV2::kInR, noise.right.data ());
	descriptor->connect_port (handle, QXLV2::kOutL, noise.outLeft.data ());
	descriptor->connect_port (handle, QXLV2::kOutR, noise.outRight.data ());
	descriptor->activate (handle);
	float& moved = controls[1 + 17];
	for (auto _ : state)
	{
		if (moving)
			moved = moved == 6.f ? 5.f : 6.f;
		descriptor->run (handle, static_cast<uint32_t> (frames));
		benchmark::DoNotOptimize (noise.outLeft.data ());
	}
	state.counters["ns_per_frame"] = benchmark::Counter (static_cast<double> (state.iterations ()) * frames,
	                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	descriptor->deactivate (handle);
	descriptor->cleanup (handle);
}

void vst3Process (benchmark::State& state, bool moving)
{
	const int frames = static_cast<int> (state.range (0));
	Noise noise (frames);
	auto processor = owned (new PlugProcessor);
	processor->initialize (nullptr);
	ProcessSetup setup {kRealtime, kSample32, 0, kRate};
	processor->setupProcessing (setup);
	processor->setActive (true);
	float* ins[2] = {noise.left.data (), noise.right.data ()};
	float* outs[2] = {noise.outLeft.data (), noise.outRight.data ()};
	AudioBusBuffers input, output;
	input.numChannels = output.numChannels = 2;
	input.channelBuffers32 = ins;
	output.channelBuffers32 = outs;
	ProcessData data;
	data.numSamples = frames;
	data.symbolicSampleSize = kSample32;
	data.numInputs = data.numOutputs = 1;
	data.inputs = &input;
	data.outputs = &output;
	// All bands set in a first block, as the LV2 plug-in's ports are at its activation.
	QXTest::TestChanges bands;
	for (int band = 0; band < 31; ++band)
		bands.set (Catalogue::kFirstBandId + band,
		           Catalogue::toNormalised (Catalogue::kFirstBandId + band, bandDb (band)));
	data.inputParameterChanges = &bands;
	processor->process (data);
	// One band moved every block, between 5 and 6 dB.
	const ParamID moved = Catalogue::kFirstBandId + 17;
	QXTest::TestChanges toFive, toSix;
	toFive.set (moved, Catalogue::toNormalised (moved, 5.));
	toSix.set (moved, Catalogue::toNormalised (moved, 6.));
	bool atSix = true; // the first block moves it to 5 dB
	for (auto _ : state)
	{
		atSix = !atSix;
		data.inputParameterChanges = moving ? (atSix ? &toSix : &toFive) : nullptr;
		processor->process (data);
		benchmark::DoNotOptimize (noise.outLeft.data ());
	}
	state.counters["ns_per_frame"] = benchmark::Counter (static_cast<double> (state.iterations ()) * frames,
	                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	processor->setActive (false);
	processor->terminate ();
}

void BM_LV2Run (benchmark::State& state)
{
	lv2Run (state, false);
}
void BM_VST3Process (benchmark::State& state)
{
	vst3Process (state, false);
}
void BM_LV2RunBandMovedEachBlock (benchmark::State& state)
{
	lv2Run (state, true);
}
void BM_VST3ProcessBandMovedEachBlock (benchmark::State& state)
{
	vst3Process (state, true);
}

BENCHMARK (BM_LV2Run)->Arg (32)->Arg (512);
BENCHMARK (BM_VST3Process)->Arg (32)->Arg (512);
BENCHMARK (BM_LV2RunBandMovedEachBlock)->Arg (32)->Arg (512);
BENCHMARK (BM_VST3ProcessBandMovedEachBlock)->Arg (32)->Arg (512);

} // namespace

BENCHMARK_MAIN ();
