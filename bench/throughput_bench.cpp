// Equalising throughput: ns per stereo sample and multiple of real time at 48 kHz, the plain engine
// against a vector kernel, by number of active bands, sample size, kernel and block size.
#include "bench/enginebenchrig.h"
#include "bench/enginebenches.h"

#include <algorithm>
#include <string>

namespace QXBench {

namespace {

template <typename Sample>
void equalise (benchmark::State& state, QXKernel kernel, int bands, int blockSize)
{
	const PlugSettings settings = settingsWithBands (bands);
	Rig plain (QXKernel::Plain, settings, blockSize);
	Rig fast (kernel, settings, blockSize);
	// Several blocks per timed stretch keep the clock's own cost out of short blocks.
	const int blocks = std::max (1, 4096 / blockSize);
	SideBySide timing;
	for (auto _ : state)
	{
		auto start = Clock::now ();
		for (int b = 0; b < blocks; ++b)
			plain.processBlock<Sample> ();
		timing.plain.add (secondsSince (start));
		start = Clock::now ();
		for (int b = 0; b < blocks; ++b)
			fast.processBlock<Sample> ();
		timing.fast.add (secondsSince (start));
	}
	timing.report (state, static_cast<double> (blocks) * blockSize, true);
}

void add (const std::string& name, QXKernel kernel, int bits, int bands, int blockSize)
{
	const std::string full = name + "/" + std::to_string (bits) + "bit/bands:" + std::to_string (bands) +
	                         "/block:" + std::to_string (blockSize) + "/" + Steinberg::Vst::qxKernelName (kernel);
	benchmark::internal::Benchmark* b =
	    bits == 32 ? benchmark::RegisterBenchmark (full.c_str (), equalise<float>, kernel, bands, blockSize)
	               : benchmark::RegisterBenchmark (full.c_str (), equalise<double>, kernel, bands, blockSize);
	b->Unit (benchmark::kMicrosecond);
}

} // namespace

void registerThroughputBenches ()
{
	const QXKernel best = Steinberg::Vst::qxDefaultKernel ();
	for (int bits : {32, 64})
		for (int bands : {1, 4, 8, 16, 31})
			add ("throughput", best, bits, bands, 512);

	// Every other kernel this processor can run.
	for (QXKernel kernel : {QXKernel::Avx512, QXKernel::Avx2, QXKernel::Sse2, QXKernel::Portable})
		if (kernel != best && Steinberg::Vst::qxKernelSupported (kernel))
			for (int bands : {1, 4, 8, 16, 31})
				add ("kernel", kernel, 64, bands, 512);

	for (int bands : {4, 31})
		for (int blockSize : {32, 128, 512, 4096})
			add ("blocksize", best, 64, bands, blockSize);
}

} // namespace QXBench
