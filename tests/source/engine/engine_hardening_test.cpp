// Bad input from a host or a damaged project: non-finite samples, normalised values outside 0..1
// or not a number, and sample rates that are not positive numbers.
#include "tests/source/engine/enginetwin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using QXTest::EngineTwin;
using Steinberg::Vst::PlugSettings;
using Steinberg::Vst::QXEqualiser;
using Steinberg::Vst::QXKernel;

constexpr double kInf = std::numeric_limits<double>::infinity ();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN ();

PlugSettings eightBands ()
{
	PlugSettings s;
	for (int band = 2; band < 31; band += 4)
		s.bands[band] = band % 8 == 2 ? 0.9 : 0.2;
	s.level = 0.6;
	return s;
}

class NonFiniteInput : public ::testing::TestWithParam<QXKernel>
{};

TEST_P (NonFiniteInput, PoisonsOnlyItsOwnBlockAndChannel)
{
	for (double bad : {kNaN, kInf, -kInf})
	{
		std::mt19937 rng (3);
		EngineTwin twin (GetParam (), 48000., 512, eightBands ());
		ASSERT_TRUE (twin.ready ());
		ASSERT_TRUE (twin.block<double> (512, false, rng));

		std::vector<double> left (512, 0.1), right (512, -0.1);
		left[100] = bad;
		ASSERT_TRUE (twin.blockOf<float> (left, right, true)) << bad;
		EXPECT_TRUE (std::isnan (twin.lastLeft[511]) || std::isinf (twin.lastLeft[511]));
		const double rightState = twin.engine.w1[2 + 31];

		// The next finite block is equalised normally on both channels.
		for (int round = 0; round < 3; ++round)
			ASSERT_TRUE (twin.block<float> (300, round % 2 == 0, rng)) << bad << ", round " << round;
		for (double v : twin.lastLeft)
			ASSERT_TRUE (std::isfinite (v)) << bad;
		EXPECT_NE (rightState, 0.) << "the right channel's filters were not reset";
	}
}

INSTANTIATE_TEST_SUITE_P (Kernels, NonFiniteInput, ::testing::Values (QXKernel::Plain, Steinberg::Vst::qxBestKernel ()),
                          [] (const ::testing::TestParamInfo<QXKernel>& param) {
	                          return std::string (Steinberg::Vst::qxKernelName (param.param));
                          });

TEST (NonFiniteState, ASmoothedGainThatIsNotFiniteRestartsAtTheTarget)
{
	QXEqualiser engine;
	engine.setProcessing (48000., 64);
	ASSERT_TRUE (engine.activate (eightBands ()));
	engine.smoothedGain = kNaN;
	std::vector<double> left (64, 0.25), right (64, 0.25);
	double* channels[2] = {left.data (), right.data ()};
	engine.processBlock64 (channels, channels, 64);
	EXPECT_EQ (engine.smoothedGain, engine.levelGain);
}

TEST (OutOfRangeValues, AreLimitedToTheRangeAndNaNCountsAsTheDefault)
{
	const struct
	{
		double value;
		double levelGain; // when the value is the level
		double bandDb;    // when the value is a band's
	} cases[] = {
	    {2., std::pow (10., 0.6), 12.},    {1e300, std::pow (10., 0.6), 12.},   {kInf, std::pow (10., 0.6), 12.},
	    {-1., std::pow (10., -1.8), -12.}, {-kInf, std::pow (10., -1.8), -12.}, {kNaN, 1., 0.},
	    {0.25, std::pow (10., -1.2), -6.},
	};
	for (const auto& c : cases)
	{
		PlugSettings s;
		s.level = c.value;
		s.bands[17] = c.value;
		QXEqualiser engine;
		engine.setProcessing (48000., 64);
		ASSERT_TRUE (engine.activate (s));
		EXPECT_NEAR (engine.levelGain, c.levelGain, 1e-12) << c.value;
		EXPECT_EQ (engine.bandGainDb[17], c.bandDb) << c.value;
		EXPECT_EQ (engine.isBandActive (17), c.bandDb != 0.) << c.value;
	}
}

TEST (OutOfRangeValues, MatchTheTranscriptionSampleForSample)
{
	PlugSettings s;
	s.level = 3.;
	s.bands[4] = -2.;
	s.bands[9] = kNaN;
	s.bands[20] = 7.;
	std::mt19937 rng (9);
	EngineTwin twin (Steinberg::Vst::qxBestKernel (), 44100., 256, s);
	ASSERT_TRUE (twin.ready ());
	ASSERT_TRUE (twin.block<double> (256, false, rng));
	s.level = kNaN;
	twin.apply (s);
	ASSERT_TRUE (twin.block<float> (200, true, rng));
}

TEST (InvalidSampleRate, IsRefusedAndTheFiltersKeepTheLastValidRate)
{
	for (double bad : {0., -48000., kNaN, kInf, -kInf, 1e12})
	{
		QXEqualiser engine;
		ASSERT_TRUE (engine.setProcessing (48000., 512));
		ASSERT_TRUE (engine.activate (eightBands ()));
		const double b0 = engine.b0[6], a1 = engine.a1[6], pole = engine.smoothCoefB;

		engine.deactivate ();
		EXPECT_FALSE (engine.setProcessing (bad, 256)) << bad;
		EXPECT_EQ (engine.sampleRate, 48000.);
		EXPECT_EQ (engine.maxBlockSize, 512);
		ASSERT_TRUE (engine.activate (eightBands ()));
		EXPECT_EQ (engine.b0[6], b0) << bad;
		EXPECT_EQ (engine.a1[6], a1) << bad;
		EXPECT_EQ (engine.smoothCoefB, pole) << bad;
	}
}

} // namespace
