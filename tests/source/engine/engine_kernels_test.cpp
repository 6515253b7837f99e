// Every kernel against the scalar transcription, bit for bit: band patterns, sample rates, both
// sample sizes, odd block sizes and blocks longer than announced, in place and not; and every
// number of active bands, which walks each kernel through all its vector counts and paddings.
#include "tests/source/engine/enginetwin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>

namespace {

using QXTest::EngineTwin;
using Steinberg::Vst::PlugSettings;
using Steinberg::Vst::QXKernel;

enum class Pattern
{
	None,
	One,
	Every,
	Random,
	Alternating
};

double activeValue (std::mt19937& rng)
{
	std::uniform_real_distribution<double> unit (0., 1.);
	const double pick = unit (rng);
	return pick < 0.2 ? 0. : pick < 0.4 ? 1. : unit (rng);
}

PlugSettings withPattern (Pattern pattern, std::mt19937& rng)
{
	PlugSettings s;
	s.level = std::uniform_real_distribution<double> (0., 1.) (rng);
	switch (pattern)
	{
		case Pattern::None: break;
		case Pattern::One: s.bands[std::uniform_int_distribution<int> (0, 30) (rng)] = activeValue (rng); break;
		case Pattern::Every:
			for (double& band : s.bands)
				band = activeValue (rng);
			break;
		case Pattern::Random:
			for (double& band : s.bands)
				band = rng () % 2 ? activeValue (rng) : 0.5;
			break;
		case Pattern::Alternating:
			for (int i = 1; i < 31; i += 2)
				s.bands[i] = i % 4 == 1 ? 0.9 : 0.1;
			break;
	}
	return s;
}

class KernelExactness : public ::testing::TestWithParam<QXKernel>
{
protected:
	void SetUp () override
	{
		if (!Steinberg::Vst::qxKernelSupported (GetParam ()))
			GTEST_SKIP () << "this processor cannot run the " << Steinberg::Vst::qxKernelName (GetParam ())
			              << " kernel";
	}

	template <typename Sample>
	void everyPatternAtEveryRate ()
	{
		// Odd sizes, one longer than the announced maximum (1024), in place every other block.
		const int blockSizes[] = {1, 3, 5, 7, 17, 1023, 1500, 2, 64};
		const Pattern patterns[] = {Pattern::None, Pattern::One, Pattern::Every, Pattern::Random, Pattern::Alternating};
		unsigned seed = 1;
		for (double rate : {22050., 32000., 44100., 48000., 96000., 192000.})
		{
			for (Pattern pattern : patterns)
			{
				std::mt19937 rng (seed++);
				EngineTwin twin (GetParam (), rate, 1024, withPattern (pattern, rng));
				ASSERT_TRUE (twin.ready ());
				int index = 0;
				for (int count : blockSizes)
				{
					if (index == 4)
						twin.apply (withPattern (pattern, rng)); // new values mid-way
					ASSERT_TRUE (twin.block<Sample> (count, index % 2 == 1, rng))
					    << "rate " << rate << ", pattern " << static_cast<int> (pattern) << ", block " << index;
					++index;
				}
			}
		}
	}

	template <typename Sample>
	void everyNumberOfActiveBands ()
	{
		std::mt19937 rng (77);
		for (int active = 1; active <= 31; ++active)
		{
			std::vector<int> order (31);
			std::iota (order.begin (), order.end (), 0);
			std::shuffle (order.begin (), order.end (), rng);
			PlugSettings s;
			for (int i = 0; i < active; ++i)
				s.bands[order[i]] = activeValue (rng);
			EngineTwin twin (GetParam (), 48000., 256, s);
			ASSERT_TRUE (twin.ready ());
			int index = 0;
			for (int count : {1, 7, 255, 256, 300})
				ASSERT_TRUE (twin.block<Sample> (count, ++index % 2 == 0, rng)) << active << " active bands";

			// Some bands rest and others join; the resting ones start from rest when they return.
			PlugSettings changed = s;
			changed.bands[order[0]] = 0.5;
			changed.bands[order[active % 31]] = 0.8;
			twin.apply (changed);
			ASSERT_TRUE (twin.block<Sample> (33, false, rng)) << active << " active bands, changed";
			twin.apply (s);
			ASSERT_TRUE (twin.block<Sample> (100, true, rng)) << active << " active bands, back";
		}
	}

	// Audio, then silence flagged by the host until the filters rest (a band changing while they
	// ring starts the tail anew), audio again, a bypassed block, and audio.
	template <typename Sample>
	void transitions ()
	{
		std::mt19937 rng (5);
		PlugSettings s = withPattern (Pattern::Random, rng);
		s.bands[0] = 1.;
		EngineTwin twin (GetParam (), 22050., 4096, s);
		ASSERT_TRUE (twin.ready ());
		ASSERT_TRUE (twin.block<Sample> (3000, false, rng));
		int64_t silent = 0;
		bool equalised = true;
		for (int round = 0; equalised; ++round)
		{
			ASSERT_LT (round, 100);
			if (round == 3)
			{
				PlugSettings changed = s;
				changed.bands[0] = 0.9;
				changed.bands[7] = 0.5;
				twin.apply (changed);
				silent = 0;
			}
			ASSERT_TRUE (twin.silence<Sample> (4000, equalised)) << "silent block " << round;
			silent += equalised ? 4000 : 0;
		}
		EXPECT_GE (silent, twin.engine.tailSamples ());
		EXPECT_LT (silent, twin.engine.tailSamples () + 4000);
		ASSERT_TRUE (twin.block<Sample> (700, true, rng)) << "after silence";
		twin.bypass ();
		twin.apply (withPattern (Pattern::Every, rng));
		ASSERT_TRUE (twin.block<Sample> (900, false, rng)) << "after bypass";
		ASSERT_TRUE (twin.silence<Sample> (100, equalised)) << "silence right after audio";
		EXPECT_TRUE (equalised);
	}
};

TEST_P (KernelExactness, RestAfterSilenceAndBypass32Bit)
{
	transitions<float> ();
}
TEST_P (KernelExactness, RestAfterSilenceAndBypass64Bit)
{
	transitions<double> ();
}

TEST_P (KernelExactness, EveryBandPatternAtEveryRate32Bit)
{
	everyPatternAtEveryRate<float> ();
}
TEST_P (KernelExactness, EveryBandPatternAtEveryRate64Bit)
{
	everyPatternAtEveryRate<double> ();
}
TEST_P (KernelExactness, EveryNumberOfActiveBands32Bit)
{
	everyNumberOfActiveBands<float> ();
}
TEST_P (KernelExactness, EveryNumberOfActiveBands64Bit)
{
	everyNumberOfActiveBands<double> ();
}

INSTANTIATE_TEST_SUITE_P (Kernels, KernelExactness,
                          ::testing::Values (QXKernel::Plain, QXKernel::Portable, QXKernel::Sse2, QXKernel::Avx2,
                                             QXKernel::Avx512),
                          [] (const ::testing::TestParamInfo<QXKernel>& param) {
	                          return std::string (Steinberg::Vst::qxKernelName (param.param));
                          });

TEST (KernelChoice, ANewEngineUsesTheFastestKernelThisProcessorRuns)
{
	if (std::getenv ("QX_KERNEL"))
		GTEST_SKIP () << "QX_KERNEL chooses the kernel";
	Steinberg::Vst::QXEqualiser engine;
	EXPECT_EQ (engine.getKernel (), Steinberg::Vst::qxBestKernel ());
	EXPECT_TRUE (Steinberg::Vst::qxKernelSupported (engine.getKernel ()));
	EXPECT_TRUE (engine.setKernel (QXKernel::Plain));
	EXPECT_EQ (engine.getKernel (), QXKernel::Plain);
}

} // namespace
