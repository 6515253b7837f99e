// What the engine benchmarks share: an active engine with a given number of active bands and
// buffers of noise, and timing of the plain engine against a vector kernel in the same run.
#pragma once

#include "source/engine/qxequaliser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <tuple>
#include <vector>

namespace QXBench {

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

// Times of timed stretches, reduced to their median: robust against the stretches that another
// process on the machine interrupts.
class Stretches
{
public:
	void add (double seconds) { times.push_back (seconds); }
	double median () const;

private:
	std::vector<double> times;
};

// The plain engine and the vector engine timed over the same stretches of work, alternating, so
// that load from elsewhere falls on both alike.
struct SideBySide
{
	Stretches plain;
	Stretches fast;

	// Counters: plain and vector time per unit in ns, their ratio, and (for audio) the multiple of
	// real time at 48 kHz.
	void report (benchmark::State& state, double unitsPerStretch, bool unitsAreSamples) const;
};

} // namespace QXBench
