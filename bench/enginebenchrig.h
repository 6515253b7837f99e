// What the engine benchmarks share: an active engine with a given number of active bands and
// buffers of noise, and timing of the plain engine against a vector kernel in the same run.
#pragma once

#include "source/engine/qxequaliser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <tuple>
#include <vector>

namespace qxbench {

using Steinberg::Vst::PlugSettings;
using Steinberg::Vst::QXEqualiser;
using Steinberg::Vst::QXKernel;

constexpr double kRate = 48000.;

// Settings with `active` bands spread over the range, boosts and cuts alternating; the level at
// its default. `variant` shifts every value, so that two variants differ in all 33 parameters.
PlugSettings settingsWithBands (int active, int variant = 0);

// One engine equalising blocks of noise.
class Rig
{
public:
	Rig (QXKernel kernel, const PlugSettings& settings, int blockSize, double rate = kRate);

	template <typename Sample>
	void processBlock ();

	template <typename Sample>
	auto buffers ()
	{
		if constexpr (sizeof (Sample) == 4)
			return std::tie (left32, right32, out32L, out32R);
		else
			return std::tie (left64, right64, out64L, out64R);
	}

	QXEqualiser engine;
	int blockSize;
	// Input noise and separate outputs, so that every block sees the same signal.
	std::vector<float> left32, right32, out32L, out32R;
	std::vector<double> left64, right64, out64L, out64R;
};

using Clock = std::chrono::steady_clock;

inline double secondsSince (Clock::time_point start)
{
	return std::chrono::duration<double> (Clock::now () - start).count ();
}

// Accumulates the time of the plain engine and of the vector engine over a benchmark's iterations
// (the two alternate, so that load from elsewhere falls on both alike) and reports them per unit.
struct SideBySide
{
	double plainSeconds {0.};
	double fastSeconds {0.};

	// Counters: plain and vector time per unit in ns, their ratio, and (for audio) the multiple of
	// real time at 48 kHz.
	void report (benchmark::State& state, double unitsPerIteration, bool unitsAreSamples) const;
};

} // namespace qxbench
