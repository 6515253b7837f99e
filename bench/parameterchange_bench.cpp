// What parameter changes cost: a 512-sample block in which all 33 parameters change (one
// updateFilters call per parameter, as the processor makes them) against a block without changes,
// and updateFilters alone.
#include "bench/enginebenchrig.h"
#include "bench/enginebenches.h"

#include <string>

namespace QXBench {

namespace {

constexpr int kBlock = 512;

// Moves `settings` to `target` one parameter at a time, as the processor applies its queues.
void applyOneByOne (QXEqualiser& engine, PlugSettings& settings, const PlugSettings& target)
{
	settings.level = target.level;
	engine.updateFilters (settings, false);
	for (int band = 0; band < PlugSettings::kNumBands; ++band)
	{
		settings.bands[band] = target.bands[band];
		engine.updateFilters (settings, false);
	}
	settings.bypass = !settings.bypass; // the engine ignores it, but its queue still leads to a call
	engine.updateFilters (settings, false);
}

// Both engines, each timed on a block without changes and on a block with all 33 changing.
void changingBlock (benchmark::State& state, QXKernel kernel)
{
	const PlugSettings variants[2] = {settingsWithBands (31, 0), settingsWithBands (31, 1)};
	Rig plain (QXKernel::Plain, variants[0], kBlock);
	Rig fast (kernel, variants[0], kBlock);
	PlugSettings plainSettings = variants[0], fastSettings = variants[0];
	Stretches plainSteady, plainChange, fastSteady, fastChange;
	int flip = 0;
	auto timed = [] (Stretches& stretches, auto&& work) {
		const auto start = Clock::now ();
		work ();
		stretches.add (secondsSince (start));
	};
	for (auto _ : state)
	{
		flip ^= 1;
		timed (plainSteady, [&] { plain.processBlock<float> (); });
		timed (plainChange, [&] {
			applyOneByOne (plain.engine, plainSettings, variants[flip]);
			plain.processBlock<float> ();
		});
		timed (fastSteady, [&] { fast.processBlock<float> (); });
		timed (fastChange, [&] {
			applyOneByOne (fast.engine, fastSettings, variants[flip]);
			fast.processBlock<float> ();
		});
	}
	const double us = 1e6;
	state.counters["plain_steady_us"] = plainSteady.median () * us;
	state.counters["plain_change_us"] = plainChange.median () * us;
	state.counters["plain_cost"] = plainChange.median () / plainSteady.median ();
	state.counters["new_steady_us"] = fastSteady.median () * us;
	state.counters["new_change_us"] = fastChange.median () * us;
	state.counters["new_cost"] = fastChange.median () / fastSteady.median ();
	state.counters["speedup_change"] = plainChange.median () / fastChange.median ();
}

enum class Change
{
	None,      // the same settings again
	OneBand,   // one band moves
	Level,     // the level moves
	AllAtOnce, // all 33 parameters, one call
	OneByOne,  // all 33 parameters, one call each: the cost per call is reported
};

// updateFilters alone, ns per call, the plain engine (full redesign) against the new one.
void updateAlone (benchmark::State& state, QXKernel kernel, Change change)
{
	const PlugSettings variants[2] = {settingsWithBands (31, 0), settingsWithBands (31, 1)};
	Rig plain (QXKernel::Plain, variants[0], 64);
	Rig fast (kernel, variants[0], 64);
	PlugSettings plainSettings = variants[0], fastSettings = variants[0];
	// Enough calls per timed stretch to keep the clock's own cost out of the figure.
	const int rounds = change == Change::OneByOne ? 2 : 64;
	const double callsPerStretch = rounds * (change == Change::OneByOne ? 33. : 1.);
	int flip = 0;
	auto update = [&] (QXEqualiser& engine, PlugSettings& settings, const PlugSettings& target) {
		switch (change)
		{
			case Change::None: break;
			case Change::OneBand: settings.bands[17] = target.bands[17]; break;
			case Change::Level: settings.level = target.level; break;
			case Change::AllAtOnce: settings = target; break;
			case Change::OneByOne: applyOneByOne (engine, settings, target); return;
		}
		engine.updateFilters (settings, false);
	};
	SideBySide timing;
	for (auto _ : state)
	{
		auto start = Clock::now ();
		for (int r = 0; r < rounds; ++r)
			update (plain.engine, plainSettings, variants[(flip + r) & 1]);
		timing.plain.add (secondsSince (start));
		start = Clock::now ();
		for (int r = 0; r < rounds; ++r)
			update (fast.engine, fastSettings, variants[(flip + r) & 1]);
		timing.fast.add (secondsSince (start));
		flip ^= rounds & 1;
		benchmark::DoNotOptimize (fast.engine.b0);
	}
	timing.report (state, callsPerStretch, false);
}

} // namespace

void registerParameterChangeBenches ()
{
	const QXKernel best = Steinberg::Vst::qxDefaultKernel ();
	const std::string kernelName = Steinberg::Vst::qxKernelName (best);
	benchmark::RegisterBenchmark (("change/32bit/bands:31/block:512/" + kernelName).c_str (), changingBlock, best)
	    ->Unit (benchmark::kMicrosecond);

	const struct
	{
		const char* name;
		Change change;
	} updates[] = {{"none", Change::None},
	               {"one_band", Change::OneBand},
	               {"level", Change::Level},
	               {"all_in_one_call", Change::AllAtOnce},
	               {"per_call_of_33", Change::OneByOne}};
	for (const auto& u : updates)
		benchmark::RegisterBenchmark ((std::string ("updateFilters/bands:31/") + u.name).c_str (), updateAlone, best,
		                              u.change);
}

} // namespace QXBench
