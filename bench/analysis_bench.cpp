// What the editor's analyser and meters cost on the main thread per frame: taking a 60th of a
// second of stereo sound (the FFTs it completes included, on average), reading the trace's 400
// points, and the peak meter's share; with the FFT alone for scale.
#include "source/analysis/qxfft.h"
#include "source/analysis/qxpeakmeter.h"
#include "source/analysis/qxspectrumanalyser.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<float> noise (size_t count)
{
	std::mt19937 random (3);
	std::vector<float> samples (count);
	for (float& sample : samples)
		sample = static_cast<float> (random ()) / 4294967296.f - 0.5f;
	return samples;
}

// state.range (0): the sample rate.
void pushOneFrame (benchmark::State& state)
{
	const double rate = static_cast<double> (state.range (0));
	const auto frames = static_cast<int32_t> (rate / 60.);
	const auto left = noise (static_cast<size_t> (frames)), right = noise (static_cast<size_t> (frames));
	QXSpectrumAnalyser analyser;
	analyser.prepare (rate);
	for (auto _ : state)
		analyser.push (left.data (), right.data (), frames);
	state.SetItemsProcessed (state.iterations () * frames);
}
BENCHMARK (pushOneFrame)->Arg (48000)->Arg (96000)->Arg (192000)->Unit (benchmark::kMicrosecond);

void readTheTrace (benchmark::State& state)
{
	QXSpectrumAnalyser analyser;
	analyser.prepare (static_cast<double> (state.range (0)));
	const auto samples = noise (48000);
	analyser.push (samples.data (), samples.data (), 48000);
	std::vector<double> frequencies (400), levels (400);
	for (size_t i = 0; i < frequencies.size (); ++i)
		frequencies[i] = 20. * std::pow (1000., static_cast<double> (i) / 399.);
	for (auto _ : state)
	{
		analyser.levelsDb (frequencies.data (), levels.data (), 400);
		benchmark::DoNotOptimize (levels.data ());
	}
}
BENCHMARK (readTheTrace)->Arg (48000)->Arg (192000)->Unit (benchmark::kMicrosecond);

void decayOneFrame (benchmark::State& state)
{
	QXSpectrumAnalyser analyser;
	analyser.prepare (48000.);
	for (auto _ : state)
		analyser.decay (1. / 60.);
}
BENCHMARK (decayOneFrame)->Unit (benchmark::kMicrosecond);

void meterOneFrame (benchmark::State& state)
{
	const auto samples = noise (800);
	QXPeakMeter meter;
	meter.reset ();
	for (auto _ : state)
	{
		meter.push (samples.data (), 800);
		meter.advance (1. / 60.);
	}
}
BENCHMARK (meterOneFrame)->Unit (benchmark::kMicrosecond);

// state.range (0): the size.
void fftAlone (benchmark::State& state)
{
	QXFft fft;
	fft.prepare (static_cast<int32_t> (state.range (0)));
	const auto samples = noise (static_cast<size_t> (state.range (0)));
	std::vector<double> re (samples.begin (), samples.end ()), im (samples.rbegin (), samples.rend ());
	for (auto _ : state)
	{
		fft.forward (re.data (), im.data ());
		benchmark::DoNotOptimize (re.data ());
	}
}
BENCHMARK (fftAlone)->Arg (8192)->Arg (32768)->Unit (benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN ();
