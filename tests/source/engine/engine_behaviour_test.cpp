// What the engine does with its settings: flat pass-through, band activity, level glide,
// activation and silence.
#include "source/engine/qxequaliser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Steinberg::Vst::PlugSettings;
using Steinberg::Vst::QXEqualiser;
constexpr double kPi = 3.14159265358979323846;

struct Stereo
{
	explicit Stereo (int count) : left (count), right (count) {}
	std::vector<double> left, right;
	double* channels[2];
	double* const* ptr ()
	{
		channels[0] = left.data ();
		channels[1] = right.data ();
		return channels;
	}
};

QXEqualiser active (const PlugSettings& settings, double rate = 48000., int maxBlock = 1024)
{
	QXEqualiser engine;
	engine.setProcessing (rate, maxBlock);
	EXPECT_TRUE (engine.activate (settings));
	return engine;
}

TEST (EngineFlat, DefaultsPassEveryFiniteSampleBitForBit)
{
	QXEqualiser engine = active (PlugSettings ());
	std::mt19937 rng (7);
	std::uniform_int_distribution<uint64_t> bits;
	std::vector<double> in64 (1000);
	std::vector<float> in32 (1000);
	for (size_t n = 0; n < in64.size (); ++n)
	{
		do
		{
			const uint64_t b = bits (rng);
			std::memcpy (&in64[n], &b, 8);
			const uint32_t b32 = static_cast<uint32_t> (b);
			std::memcpy (&in32[n], &b32, 4);
		} while (!std::isfinite (in64[n]) || !std::isfinite (in32[n]));
	}
	std::vector<double> out64L (1000), out64R (1000);
	std::vector<float> out32L (1000), out32R (1000);
	double* in64s[2] = {in64.data (), in64.data ()};
	double* out64s[2] = {out64L.data (), out64R.data ()};
	float* in32s[2] = {in32.data (), in32.data ()};
	float* out32s[2] = {out32L.data (), out32R.data ()};
	engine.processBlock64 (in64s, out64s, 1000);
	engine.processBlock32 (in32s, out32s, 1000);
	EXPECT_EQ (0, std::memcmp (in64.data (), out64L.data (), 8000));
	EXPECT_EQ (0, std::memcmp (in32.data (), out32R.data (), 4000));
	EXPECT_EQ (engine.smoothedGain, 1.);
}

TEST (EngineBands, BandsAtOrAboveHalfTheSampleRateStayFlat)
{
	PlugSettings boosted;
	boosted.bands.fill (1.);
	struct
	{
		double rate;
		int firstHeldBand; // index of the lowest band held at 0 dB
	} cases[] = {{22050., 28}, {32000., 29}, {44100., 31}, {48000., 31}};
	for (const auto& c : cases)
	{
		QXEqualiser engine = active (boosted, c.rate);
		for (int band = 0; band < 31; ++band)
			EXPECT_EQ (engine.isBandActive (band), band < c.firstHeldBand) << c.rate << " Hz, band " << band;
	}
}

TEST (EngineBands, LeftAndRightFiltersShareCoefficients)
{
	PlugSettings s;
	std::mt19937 rng (3);
	for (double& band : s.bands)
		band = std::uniform_real_distribution<double> (0., 1.) (rng);
	QXEqualiser engine = active (s);
	for (int band = 0; band < 31; ++band)
	{
		EXPECT_EQ (engine.b0[band], engine.b0[band + 31]);
		EXPECT_EQ (engine.b2[band], engine.b2[band + 31]);
		EXPECT_EQ (engine.a1[band], engine.a1[band + 31]);
	}
}

TEST (EngineBands, GainsNextToZeroStayFinite)
{
	PlugSettings s;
	s.bands[17] = std::nextafter (0.5, 1.); // designs a flat filter
	s.bands[18] = std::nextafter (0.5, 0.); // would divide by zero: left out
	QXEqualiser engine = active (s);
	EXPECT_TRUE (engine.isBandActive (17));
	EXPECT_FALSE (engine.isBandActive (18));
	Stereo block (64);
	block.left.assign (64, 0.25);
	block.right.assign (64, -0.5);
	engine.processBlock64 (block.ptr (), block.ptr (), 64);
	for (int n = 0; n < 64; ++n)
		ASSERT_NEAR (block.left[n], 0.25, 1e-12);
}

TEST (EngineBands, SineAtTheCentreOfATwelveDbBandGrowsByTenToThePointSix)
{
	PlugSettings s;
	s.bands[17] = 1.; // 1 kHz, +12 dB
	const double rate = 48000.;
	QXEqualiser engine = active (s, rate, 4800);
	Stereo block (4800);
	double peak = 0.;
	for (int round = 0; round < 5; ++round)
	{
		for (int n = 0; n < 4800; ++n)
			block.left[n] = block.right[n] = 0.1 * std::sin (2. * kPi * 1000. * (round * 4800 + n) / rate);
		engine.processBlock64 (block.ptr (), block.ptr (), 4800);
		if (round == 4)
			for (double v : block.left)
				peak = std::max (peak, std::fabs (v));
	}
	EXPECT_NEAR (peak / 0.1, std::pow (10., 0.6), 1e-3);
}

TEST (EngineLevel, GainsAtTheEndsAndTheMiddleOfTheRange)
{
	struct
	{
		double level;
		double gain;
	} cases[] = {{0.75, 1.}, {0., std::pow (10., -1.8)}, {1., std::pow (10., 0.6)}};
	for (const auto& c : cases)
	{
		PlugSettings s;
		s.level = c.level;
		QXEqualiser engine = active (s);
		EXPECT_NEAR (engine.levelGain, c.gain, 1e-12);
		EXPECT_EQ (engine.smoothedGain, engine.levelGain);
	}
	EXPECT_EQ (active (PlugSettings ()).levelGain, 1.);
}

TEST (EngineLevel, AChangeGlidesWithThePoleOfFiveMilliseconds)
{
	const double rate = 48000.;
	QXEqualiser engine = active (PlugSettings (), rate);
	PlugSettings louder;
	louder.level = 1.;
	engine.updateFilters (louder, false);
	Stereo block (240); // 5 ms
	block.left.assign (240, 1.);
	block.right.assign (240, 1.);
	engine.processBlock64 (block.ptr (), block.ptr (), 240);

	const double target = std::pow (10., 0.6);
	const double e = std::exp (-440. / rate);
	EXPECT_NEAR (engine.smoothCoefB, e, 1e-15);
	EXPECT_NEAR (block.left[0], target - (target - 1.) * e, 1e-12); // no jump
	for (int n = 1; n < 240; ++n)
		ASSERT_GT (block.left[n], block.left[n - 1]);
	EXPECT_NEAR ((block.left[239] - 1.) / (target - 1.), 1. - std::exp (-2.2), 1e-9); // about 89 %
}

TEST (EngineActivation, ClearsStatesAndStartsAtTheTargetGain)
{
	PlugSettings s;
	s.bands.fill (0.9);
	s.level = 0.2;
	QXEqualiser engine = active (s);
	Stereo block (300);
	block.left.assign (300, 0.7);
	block.right.assign (300, -0.7);
	s.level = 0.95;
	engine.updateFilters (s, false);
	engine.processBlock64 (block.ptr (), block.ptr (), 300);
	ASSERT_NE (engine.w1[3], 0.);

	engine.deactivate ();
	EXPECT_FALSE (engine.isActive ());
	EXPECT_NE (engine.w1[3], 0.); // deactivation keeps states
	engine.setProcessing (96000., 2048);
	ASSERT_TRUE (engine.activate (s));
	for (int f = 0; f < 62; ++f)
		ASSERT_TRUE (engine.w1[f] == 0. && engine.w2[f] == 0.);
	EXPECT_EQ (engine.smoothedGain, engine.levelGain);
	EXPECT_EQ (engine.workLeft[2047], 0.);
}

TEST (EngineActivation, RefusesWithoutABlockSizeAndStaysSafe)
{
	QXEqualiser engine;
	engine.setProcessing (48000., 0);
	EXPECT_FALSE (engine.activate (PlugSettings ()));
	Stereo block (16);
	block.left.assign (16, 0.5);
	engine.processBlock64 (block.ptr (), block.ptr (), 16); // does nothing
	EXPECT_EQ (block.left[15], 0.5);
}

TEST (EngineStates, ABandThatRestsStartsAgainFromRest)
{
	// A band that a block skips holds no state: back at its gain it equalises as if just
	// activated, even when it returns before any block skipped it.
	PlugSettings s;
	s.bands[5] = 0.8;
	s.bands[9] = 0.3; // stays active throughout, at rest only in the fresh engine
	PlugSettings onlyBand9 = s;
	onlyBand9.bands[5] = 0.5;
	QXEqualiser engine = active (s);
	Stereo block (128);
	block.left.assign (128, 0.3);
	block.right.assign (128, 0.3);
	engine.processBlock64 (block.ptr (), block.ptr (), 128);
	engine.updateFilters (onlyBand9, false);
	engine.updateFilters (s, false); // skipped by no block: keeps its state
	EXPECT_NE (engine.w1[5], 0.);
	engine.updateFilters (onlyBand9, false);
	engine.processBlock64 (block.ptr (), block.ptr (), 128);
	EXPECT_TRUE (engine.w1[5] == 0. && engine.w2[5] == 0. && engine.w1[36] == 0. && engine.w2[36] == 0.);
	EXPECT_NE (engine.w1[9], 0.);

	QXEqualiser fresh = active (onlyBand9);
	std::copy (engine.w1, engine.w1 + 62, fresh.w1);
	std::copy (engine.w2, engine.w2 + 62, fresh.w2);
	fresh.updateFilters (s, false);
	engine.updateFilters (s, false);
	Stereo again (256), twin (256);
	for (int n = 0; n < 256; ++n)
		again.left[n] = again.right[n] = twin.left[n] = twin.right[n] = std::sin (0.05 * n);
	engine.processBlock64 (again.ptr (), again.ptr (), 256);
	fresh.processBlock64 (twin.ptr (), twin.ptr (), 256);
	EXPECT_EQ (again.left, twin.left);
	EXPECT_EQ (again.right, twin.right);
}

TEST (EngineSilence, SettlesOnTheOffsetWithoutSubnormals)
{
	PlugSettings s;
	for (int band : {0, 10, 20, 30})
		s.bands[band] = band % 20 == 0 ? 1. : 0.;
	const double rate = 44100.;
	QXEqualiser engine = active (s, rate, 4096);
	Stereo block (4096);
	for (int round = 0; round < 100; ++round)
	{
		block.left.assign (4096, 0.);
		block.right.assign (4096, 0.);
		engine.processBlock64 (block.ptr (), block.ptr (), 4096);
	}
	EXPECT_NEAR (block.left.back (), 4e-18, 1e-20);
	EXPECT_NEAR (block.right.back (), 4e-18, 1e-20);
	for (int f = 0; f < 62; ++f)
	{
		EXPECT_NE (std::fpclassify (engine.w1[f]), FP_SUBNORMAL);
		EXPECT_NE (std::fpclassify (engine.w2[f]), FP_SUBNORMAL);
	}
}

} // namespace

namespace {

TEST (EngineActivation, LongBlocksUseTheBuffersOfTheActivationEvenIfTheMaximumChangesLater)
{
	PlugSettings s;
	s.bands[12] = 0.9;
	for (int32_t announcedLater : {4096, 0, -5})
	{
		QXEqualiser engine = active (s, 48000., 64);
		engine.setProcessing (48000., announcedLater); // takes effect only at the next activation
		Stereo block (500), expected (500);
		for (int n = 0; n < 500; ++n)
			block.left[n] = block.right[n] = expected.left[n] = expected.right[n] = std::sin (0.01 * n);
		engine.processBlock64 (block.ptr (), block.ptr (), 500);
		QXEqualiser twin = active (s, 48000., 64);
		twin.processBlock64 (expected.ptr (), expected.ptr (), 500);
		EXPECT_EQ (block.left, expected.left) << announcedLater;
	}
}

} // namespace
