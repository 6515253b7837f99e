// setState and getState from the main thread while the audio thread processes: every block sees
// one whole state, getState returns whole states, nothing races (run under ThreadSanitizer).
#include "hostsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kBlock = 128;

// Two states between which the output must be the input, sample for sample: "loud" boosts every
// band and the level but is bypassed, "flat" is the defaults. Any mixture of the two (bypass off
// with loud bands or level) changes the output.
PlugSettings loudBypassed ()
{
	PlugSettings settings;
	settings.bands.fill (1.);
	settings.level = 1.;
	settings.bypass = true;
	return settings;
}

class ConcurrentState : public ::testing::Test
{
protected:
	void SetUp () override
	{
		plugin = QXTest::makeInstance (QXTest::loadBuiltBundle (), 48000., kBlock, kSample32);
		ASSERT_TRUE (plugin);
		plugin->start ();
		const auto signal = QXTest::noise (kBlock, 11);
		for (int i = 0; i < kBlock; ++i)
			input[i] = static_cast<float> (signal[static_cast<size_t> (i)]);
	}

	// Processes blocks on a second thread until told to stop; counts blocks whose output is not
	// the input. With automate, each block also carries band changes.
	void startAudio (bool automate)
	{
		audio = std::thread ([this, automate] {
			QXHost::ParameterChanges changes;
			float out[2][kBlock];
			float* inputs[2] = {input, input};
			float* outputs[2] = {out[0], out[1]};
			std::mt19937 random (5);
			while (!stopAudio.load ())
			{
				changes.clear ();
				if (automate)
					changes.add (static_cast<ParamID> (1 + random () % 31), 0, (random () % 1000) / 999.);
				plugin->process (inputs, outputs, kBlock, &changes);
				for (int c = 0; c < 2; ++c)
					for (int i = 0; i < kBlock; ++i)
					{
						if (!automate && out[c][i] != input[i])
						{
							alteredBlocks.fetch_add (1);
							c = 2;
							break;
						}
						if (!std::isfinite (out[c][i]))
							nonFinite.fetch_add (1);
					}
				blocks.fetch_add (1);
			}
		});
		while (blocks.load () < 10)
			std::this_thread::yield ();
	}

	void stopAudioThread ()
	{
		stopAudio.store (true);
		if (audio.joinable ())
			audio.join ();
	}

	void TearDown () override { stopAudioThread (); }

	std::unique_ptr<QXHost::PluginInstance> plugin;
	float input[kBlock];
	std::thread audio;
	std::atomic<bool> stopAudio {false};
	std::atomic<int> blocks {0}, alteredBlocks {0}, nonFinite {0};
};

TEST_F (ConcurrentState, BlocksSeeWholeStatesAndGetStateReturnsTheLastSet)
{
	const std::vector<char> states[2] = {QXTest::encodeState (loudBypassed ()), QXTest::encodeState (PlugSettings ())};
	startAudio (false);
	int mismatches = 0;
	for (int i = 0; i < 3000; ++i)
	{
		const std::vector<char>& set = states[i % 2];
		ASSERT_EQ (plugin->restoreProcessorState (set), kResultOk);
		std::vector<char> got;
		ASSERT_TRUE (plugin->saveState (got));
		mismatches += got != set;
	}
	stopAudioThread ();
	EXPECT_EQ (mismatches, 0) << "getState differed from the state just set";
	EXPECT_EQ (alteredBlocks.load (), 0) << "blocks processed with a mixture of two states, of " << blocks.load ();
}

TEST_F (ConcurrentState, SetStateDuringAutomationLeavesTheProcessorSound)
{
	const std::vector<char> loud = QXTest::encodeState (loudBypassed ());
	startAudio (true);
	for (int i = 0; i < 2000; ++i)
	{
		PlugSettings settings;
		settings.bands.fill ((i % 7) / 6.);
		settings.bypass = i % 3 == 0;
		ASSERT_EQ (plugin->restoreProcessorState (QXTest::encodeState (settings)), kResultOk);
		std::vector<char> got;
		ASSERT_TRUE (plugin->saveState (got));
		const PlugSettings saved = QXTest::decodeState (got);
		for (double band : saved.bands)
			ASSERT_TRUE (band >= 0. && band <= 1.) << "a saved value that was never set: " << band;
	}
	stopAudioThread ();
	EXPECT_EQ (nonFinite.load (), 0);

	// Once automation has stopped, the last state set holds for the next blocks and for getState.
	ASSERT_EQ (plugin->restoreProcessorState (loud), kResultOk);
	float out[2][kBlock];
	float* inputs[2] = {input, input};
	float* outputs[2] = {out[0], out[1]};
	for (int i = 0; i < 2; ++i)
		plugin->process (inputs, outputs, kBlock);
	EXPECT_TRUE (std::equal (input, input + kBlock, out[0]) && std::equal (input, input + kBlock, out[1]));
	std::vector<char> got;
	ASSERT_TRUE (plugin->saveState (got));
	EXPECT_EQ (got, loud);
}

} // namespace
