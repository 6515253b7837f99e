#include "bench/enginebenchrig.h"

#include <algorithm>
#include <random>

namespace QXBench {

PlugSettings settingsWithBands (int active, int variant)
{
	PlugSettings settings;
	for (int i = 0; i < active; ++i)
	{
		const int band = active == 1 ? 17 : (i * 30) / (active - 1); // evenly spread, ends included
		const double depth = 0.15 + 0.05 * ((i + variant) % 5);
		settings.bands[band] = (i + variant) % 2 == 0 ? 0.5 + depth : 0.5 - depth;
	}
	settings.level = variant % 2 == 0 ? 0.75 : 0.7;
	return settings;
}

Rig::Rig (QXKernel kernel, const PlugSettings& settings, int size, double rate)
: blockSize (size), left32 (size), right32 (size), out32L (size), out32R (size), left64 (size), right64 (size),
  out64L (size), out64R (size)
{
	engine.setKernel (kernel);
	engine.setProcessing (rate, size);
	engine.activate (settings);
	std::mt19937 rng (1);
	std::normal_distribution<double> noise (0., 0.2);
	for (int n = 0; n < size; ++n)
	{
		left64[n] = noise (rng);
		right64[n] = noise (rng);
		left32[n] = static_cast<float> (left64[n]);
		right32[n] = static_cast<float> (right64[n]);
	}
}

namespace {

void process (QXEqualiser& engine, float* const* inputs, float* const* outputs, int count)
{
	engine.processBlock32 (inputs, outputs, count);
}

void process (QXEqualiser& engine, double* const* inputs, double* const* outputs, int count)
{
	engine.processBlock64 (inputs, outputs, count);
}

} // namespace

template <typename Sample>
void Rig::processBlock ()
{
	auto [inL, inR, outL, outR] = buffers<Sample> ();
	Sample* inputs[2] = {inL.data (), inR.data ()};
	Sample* outputs[2] = {outL.data (), outR.data ()};
	process (engine, inputs, outputs, blockSize);
	benchmark::DoNotOptimize (outL.data ());
}

template void Rig::processBlock<float> ();
template void Rig::processBlock<double> ();

double Stretches::median () const
{
	if (times.empty ())
		return 0.;
	std::vector<double> sorted = times;
	std::nth_element (sorted.begin (), sorted.begin () + sorted.size () / 2, sorted.end ());
	return sorted[sorted.size () / 2];
}

void SideBySide::report (benchmark::State& state, double unitsPerStretch, bool unitsAreSamples) const
{
	const double plainNs = plain.median () * 1e9 / unitsPerStretch;
	const double fastNs = fast.median () * 1e9 / unitsPerStretch;
	state.counters["plain_ns"] = plainNs;
	state.counters["new_ns"] = fastNs;
	state.counters["speedup"] = plainNs / fastNs;
	if (unitsAreSamples)
	{
		const double realTimeNs = 1e9 / kRate;
		state.counters["plain_xRT"] = realTimeNs / plainNs;
		state.counters["new_xRT"] = realTimeNs / fastNs;
	}
}

} // namespace QXBench
