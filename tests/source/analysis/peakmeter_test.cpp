// The peak meter: the true sample peak of what it is given, a bar that falls at 20 dB/s, a hold
// that stays a second and then falls back to the bar, and a clip indicator that only clearing
// puts out.
#include "source/analysis/qxpeakmeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

double dB (double amplitude)
{
	return 20. * std::log10 (amplitude);
}

TEST (PeakMeter, ReadsTheTrueSamplePeakAndClipsAtFullScale)
{
	struct Case
	{
		float peak;
		int32_t at; // where in the block of 480 the peak sample is
		bool clips;
	};
	for (const Case& c : {Case {0.5f, 0, false}, Case {-0.25f, 479, false}, Case {0.99999f, 100, false},
	                      Case {1.f, 7, true}, Case {-1.f, 300, true}, Case {1.5f, 0, true}, Case {1e-5f, 50, false}})
	{
		// Everything else in the block is well below the peak, of both signs.
		std::vector<float> block (480);
		for (size_t i = 0; i < block.size (); ++i)
			block[i] = (i % 2 ? 0.3f : -0.3f) * std::fabs (c.peak) * static_cast<float> (i % 7) / 7.f;
		block[static_cast<size_t> (c.at)] = c.peak;
		QXPeakMeter meter;
		meter.reset ();
		meter.push (block.data (), static_cast<int32_t> (block.size ()));
		EXPECT_NEAR (meter.levelDb (), dB (std::fabs (c.peak)), 1e-6) << c.peak;
		EXPECT_NEAR (meter.holdDb (), dB (std::fabs (c.peak)), 1e-6) << c.peak;
		EXPECT_EQ (meter.clipped (), c.clips) << c.peak;
	}
}

TEST (PeakMeter, BarFallsAndHoldFallsBackAfterASecond)
{
	QXPeakMeter meter;
	meter.reset ();
	const float loud = 0.5f; // -6.02 dBFS
	meter.push (&loud, 1);
	meter.advance (0.5);
	EXPECT_NEAR (meter.levelDb (), dB (0.5) - 10., 1e-9);
	EXPECT_NEAR (meter.holdDb (), dB (0.5), 1e-9);

	// A lower peak moves the bar up to it but not the hold, nor the hold's time.
	const float quieter = 0.25f; // -12.04 dBFS
	meter.push (&quieter, 1);
	EXPECT_NEAR (meter.levelDb (), dB (0.25), 1e-9);
	EXPECT_NEAR (meter.holdDb (), dB (0.5), 1e-9);
	meter.advance (0.49);
	EXPECT_NEAR (meter.holdDb (), dB (0.5), 1e-9);
	meter.advance (0.02);
	EXPECT_NEAR (meter.holdDb (), meter.levelDb (), 1e-9);
	EXPECT_NEAR (meter.levelDb (), dB (0.25) - 10.2, 1e-9);

	// Then the hold goes down with the bar, until a new peak above it holds again.
	meter.advance (0.25);
	EXPECT_NEAR (meter.holdDb (), dB (0.25) - 15.2, 1e-9);
	meter.push (&quieter, 1);
	meter.advance (0.9);
	EXPECT_NEAR (meter.holdDb (), dB (0.25), 1e-9);
	EXPECT_NEAR (meter.levelDb (), dB (0.25) - 18., 1e-9);
}

TEST (PeakMeter, ClipStaysLitUntilCleared)
{
	QXPeakMeter meter;
	meter.reset ();
	std::vector<float> block (64, 0.1f);
	block[20] = -1.f;
	meter.push (block.data (), 64);
	EXPECT_TRUE (meter.clipped ());
	const std::vector<float> quiet (64, 0.01f);
	meter.push (quiet.data (), 64);
	meter.advance (30.);
	EXPECT_TRUE (meter.clipped ());
	EXPECT_TRUE (meter.isAtRest ()); // a lit indicator has nothing left to fall
	meter.clearClip ();
	EXPECT_FALSE (meter.clipped ());
	meter.push (quiet.data (), 64);
	EXPECT_FALSE (meter.clipped ());

	meter.push (block.data (), 64);
	meter.reset ();
	EXPECT_FALSE (meter.clipped ());
	EXPECT_EQ (meter.levelDb (), QXPeakMeter::kFloorDb);
}

TEST (PeakMeter, NonFiniteSamplesLightTheClipAndLeaveTheLevelToTheRest)
{
	const float nan = std::numeric_limits<float>::quiet_NaN ();
	const float inf = std::numeric_limits<float>::infinity ();
	for (float broken : {nan, inf, -inf})
	{
		QXPeakMeter meter;
		meter.reset ();
		std::vector<float> block (32, 0.125f);
		block[0] = broken;
		block[31] = broken;
		meter.push (block.data (), 32);
		EXPECT_TRUE (meter.clipped ()) << broken;
		EXPECT_NEAR (meter.levelDb (), dB (0.125), 1e-9) << broken;
		meter.advance (10.);
		EXPECT_TRUE (meter.isAtRest ()) << broken;
	}
}

TEST (PeakMeter, SilenceAndTheFloor)
{
	QXPeakMeter meter;
	meter.reset ();
	EXPECT_TRUE (meter.isAtRest ());
	const std::vector<float> silent (128, 0.f);
	meter.push (silent.data (), 128);
	const float whisper = 1e-7f; // -140 dBFS
	meter.push (&whisper, 1);
	EXPECT_EQ (meter.levelDb (), QXPeakMeter::kFloorDb);
	EXPECT_EQ (meter.holdDb (), QXPeakMeter::kFloorDb);
	EXPECT_TRUE (meter.isAtRest ());

	// Full scale is at rest after 6 s (120 dB at 20 dB/s), not before.
	const float full = 0.999f;
	meter.push (&full, 1);
	EXPECT_FALSE (meter.isAtRest ());
	meter.advance (5.9);
	EXPECT_FALSE (meter.isAtRest ());
	meter.advance (0.2);
	EXPECT_TRUE (meter.isAtRest ());

	// Time that does not pass changes nothing.
	meter.push (&full, 1);
	for (double seconds : {0., -1., std::numeric_limits<double>::quiet_NaN ()})
		meter.advance (seconds);
	EXPECT_NEAR (meter.levelDb (), dB (0.999), 1e-6);
	meter.push (nullptr, 5);
	meter.push (&full, -1);
	EXPECT_NEAR (meter.levelDb (), dB (0.999), 1e-6);
}

} // namespace
