// The engine against the scalar transcription, bit for bit, over long random runs.
#include "source/engine/qxequaliser.h"
#include "tests/support/scalarreference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using Steinberg::Vst::PlugSettings;
using Steinberg::Vst::QXEqualiser;

// Random settings: a mix of flat, extreme and arbitrary bands.
void randomise (PlugSettings& s, std::mt19937& rng)
{
	std::uniform_real_distribution<double> unit (0., 1.);
	for (double& band : s.bands)
	{
		const double pick = unit (rng);
		band = pick < 0.4 ? 0.5 : pick < 0.5 ? (unit (rng) < 0.5 ? 0. : 1.) : unit (rng);
	}
	s.level = unit (rng);
}

template <typename Sample>
bool sameBits (const std::vector<Sample>& a, const std::vector<Sample>& b, int count)
{
	return std::memcmp (a.data (), b.data (), sizeof (Sample) * count) == 0;
}

template <typename Sample>
void runRandomSession (double rate, unsigned seed, bool inPlace)
{
	std::mt19937 rng (seed);
	std::uniform_int_distribution<int> blockSizes (1, 700);
	std::normal_distribution<double> noise (0., 0.3);
	const int maxBlock = 512;

	PlugSettings settings;
	randomise (settings, rng);
	QXEqualiser engine;
	engine.setProcessing (rate, maxBlock);
	ASSERT_TRUE (engine.activate (settings));
	QXTest::ScalarReference reference (rate);
	reference.settings = settings;
	reference.activate ();

	std::vector<Sample> inL (1024), inR (1024), outL (1024), outR (1024), refL (1024), refR (1024);
	int compared = 0;
	for (int block = 0; block < 120; ++block)
	{
		// Changes between blocks: sometimes the level only, sometimes everything.
		if (block % 7 == 3)
		{
			settings.level = std::uniform_real_distribution<double> (0., 1.) (rng);
			engine.updateFilters (settings, false);
			reference.settings = settings;
			reference.updateFilters (false);
		}
		else if (block % 11 == 5)
		{
			randomise (settings, rng);
			engine.updateFilters (settings, false);
			reference.settings = settings;
			reference.updateFilters (false);
		}
		const int count = blockSizes (rng); // also longer than the announced maximum
		for (int n = 0; n < count; ++n)
		{
			inL[n] = static_cast<Sample> (noise (rng));
			inR[n] = static_cast<Sample> (noise (rng));
		}
		reference.process (inL.data (), inR.data (), refL.data (), refR.data (), count);
		Sample* ins[2] = {inL.data (), inR.data ()};
		Sample* outs[2] = {outL.data (), outR.data ()};
		if (inPlace)
		{
			outL = inL;
			outR = inR;
			ins[0] = outL.data ();
			ins[1] = outR.data ();
		}
		if constexpr (sizeof (Sample) == 4)
			engine.processBlock32 (ins, outs, count);
		else
			engine.processBlock64 (ins, outs, count);
		ASSERT_TRUE (sameBits (outL, refL, count)) << "left, block " << block << ", rate " << rate;
		ASSERT_TRUE (sameBits (outR, refR, count)) << "right, block " << block << ", rate " << rate;
		compared += count;
	}
	EXPECT_GT (compared, 10000);
}

class EngineExactness : public ::testing::TestWithParam<double>
{};

TEST_P (EngineExactness, Matches32BitTranscription)
{
	for (unsigned seed = 1; seed <= 3; ++seed)
		runRandomSession<float> (GetParam (), seed, seed == 2);
}

TEST_P (EngineExactness, Matches64BitTranscription)
{
	for (unsigned seed = 11; seed <= 13; ++seed)
		runRandomSession<double> (GetParam (), seed, seed == 12);
}

INSTANTIATE_TEST_SUITE_P (SampleRates, EngineExactness,
                          ::testing::Values (22050., 32000., 44100., 48000., 96000., 192000.));

} // namespace
