// The analyser's readings against what a signal's level is: sines read their level at their
// frequency with the peak where the sine is, white noise reads its power density times the band
// the display sums, DC stays out of the audible range, and the average falls at its stated rate
// whether silence is pushed or time just passes.
#include "source/analysis/qxanalyserbands.h"
#include "source/analysis/qxspectrumanalyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

namespace {

const double pi = std::acos (-1.);

// Stereo sound pushed in the blocks the editor receives (a 60th of a second), each channel made
// by a function of the frame index.
template <typename Left, typename Right>
void pushSound (QXSpectrumAnalyser& analyser, double seconds, Left left, Right right)
{
	const double rate = analyser.sampleRate ();
	const auto frames = static_cast<int64_t> (seconds * rate);
	const auto block = static_cast<int64_t> (rate / 60.);
	std::vector<float> l (static_cast<size_t> (block)), r (static_cast<size_t> (block));
	for (int64_t start = 0; start < frames; start += block)
	{
		const int64_t count = std::min (block, frames - start);
		for (int64_t i = 0; i < count; ++i)
		{
			l[static_cast<size_t> (i)] = static_cast<float> (left (start + i));
			r[static_cast<size_t> (i)] = static_cast<float> (right (start + i));
		}
		analyser.push (l.data (), r.data (), static_cast<int32_t> (count));
	}
}

auto sine (double amplitude, double frequency, double rate)
{
	return [=] (int64_t n) { return amplitude * std::sin (2. * pi * frequency * static_cast<double> (n) / rate); };
}

auto silence ()
{
	return [] (int64_t) { return 0.; };
}

double levelAt (const QXSpectrumAnalyser& analyser, double frequency)
{
	double level = 0.;
	analyser.levelsDb (&frequency, &level, 1);
	return level;
}

// The editor's trace: 400 points evenly spaced in octaves.
std::vector<double> displayFrequencies (double from, double to)
{
	std::vector<double> frequencies (400);
	for (size_t i = 0; i < frequencies.size (); ++i)
		frequencies[i] = from * std::pow (to / from, static_cast<double> (i) / (frequencies.size () - 1));
	return frequencies;
}

double displayedPeak (const QXSpectrumAnalyser& analyser, const std::vector<double>& frequencies)
{
	std::vector<double> levels (frequencies.size ());
	analyser.levelsDb (frequencies.data (), levels.data (), static_cast<int32_t> (levels.size ()));
	return frequencies[static_cast<size_t> (std::max_element (levels.begin (), levels.end ()) - levels.begin ())];
}

double dB (double amplitude)
{
	return 20. * std::log10 (amplitude);
}

TEST (SpectrumAnalyser, SineAtMinus12ReadsItsLevelWithItsPeakWhereItIs)
{
	const double amplitude = std::pow (10., -12. / 20.);
	for (double rate : {44100., 48000.})
	{
		QXSpectrumAnalyser analyser;
		analyser.prepare (rate);
		analyser.setSpeed (QXSpectrumAnalyser::Speed::fast);
		const auto display = displayFrequencies (20., 20000.);
		double worstError = 0., worstOctaves = 0.;
		// The third-octave centres from 31.5 Hz to 16 kHz, and as many frequencies between them.
		for (int third = -15; third <= 12; ++third)
			for (double offset : {0., 1. / 7.})
			{
				const double frequency = 1000. * std::exp2 ((third + offset) / 3.);
				analyser.reset ();
				pushSound (analyser, 2., sine (amplitude, frequency, rate), sine (amplitude, frequency, rate));
				const double error = levelAt (analyser, frequency) + 12.;
				const double octaves = std::log2 (displayedPeak (analyser, display) / frequency);
				EXPECT_NEAR (error, 0., 0.1) << frequency << " Hz at " << rate;
				EXPECT_LE (std::fabs (octaves), 1. / 6.) << frequency << " Hz at " << rate;
				worstError = std::max (worstError, std::fabs (error));
				worstOctaves = std::max (worstOctaves, std::fabs (octaves));
			}
		std::printf ("-12 dBFS sines at %.0f Hz: within %.3f dB, peaks within %.3f octave\n", rate, worstError,
		             worstOctaves);
	}
}

TEST (SpectrumAnalyser, FullScaleSineReadsZeroDbfsAndOneChannelAloneHalfThePower)
{
	// The two channels' powers are averaged: a sine in one channel only reads 3 dB below its level.
	struct Case
	{
		double left, right, expectedDb;
	};
	for (const Case& c : {Case {1., 1., 0.}, Case {1., 0., -3.0103}, Case {0., 1., -3.0103}, Case {0.5, 0.25, -8.0618}})
	{
		QXSpectrumAnalyser analyser;
		analyser.prepare (48000.);
		analyser.setSpeed (QXSpectrumAnalyser::Speed::fast);
		pushSound (analyser, 2., sine (c.left, 997., 48000.), sine (c.right, 997., 48000.));
		EXPECT_NEAR (levelAt (analyser, 997.), c.expectedDb, 0.05) << c.left << ", " << c.right;
	}
}

TEST (SpectrumAnalyser, TwentyHertzReadsAtEveryRateAndDcStaysOut)
{
	// A DC offset of -6 dBFS under a sine of -12 dBFS at 20 Hz: the sine reads its level with its
	// peak at 20 Hz, and the offset shows nowhere from 20 Hz up.
	const double amplitude = std::pow (10., -12. / 20.);
	for (double rate : {44100., 48000., 88200., 96000., 176400., 192000.})
	{
		QXSpectrumAnalyser analyser;
		analyser.prepare (rate);
		analyser.setSpeed (QXSpectrumAnalyser::Speed::fast);
		const auto tone = sine (amplitude, 20., rate);
		pushSound (
		    analyser, 2., [&] (int64_t n) { return 0.5 + tone (n); }, [&] (int64_t n) { return 0.5 + tone (n); });
		EXPECT_NEAR (levelAt (analyser, 20.), -12., 0.1) << rate;
		EXPECT_LE (std::fabs (std::log2 (displayedPeak (analyser, displayFrequencies (10., 20000.)) / 20.)), 1. / 6.)
		    << rate;

		// Long enough for the offset's onset, a step, to have fallen to the floor.
		analyser.reset ();
		pushSound (
		    analyser, 8., [] (int64_t) { return 0.5; }, [] (int64_t) { return 0.5; });
		for (double frequency : {20., 25., 100., 1000.})
			EXPECT_EQ (levelAt (analyser, frequency), QXSpectrumAnalyser::kFloorDb) << frequency << " Hz at " << rate;
	}
}

TEST (SpectrumAnalyser, WhiteNoiseReadsItsDensityTimesTheBandFlat)
{
	// Uniform noise of RMS 1/sqrt(12) (-10.8 dBFS) in both channels, independent. Shown against
	// the band the display sums, it must be flat from 50 Hz to 16 kHz at every point of the trace.
	for (double rate : {44100., 48000.})
	{
		QXSpectrumAnalyser analyser;
		analyser.prepare (rate);
		std::mt19937 random (7);
		const auto noise = [&] (int64_t) { return static_cast<double> (random ()) / 4294967296. - 0.5; };
		pushSound (analyser, 12., noise, noise);
		const double variance = 1. / 12.;
		const auto frequencies = displayFrequencies (50., 16000.);
		std::vector<double> levels (frequencies.size ());
		analyser.levelsDb (frequencies.data (), levels.data (), static_cast<int32_t> (levels.size ()));
		double lowest = 1e9, highest = -1e9;
		for (size_t i = 0; i < frequencies.size (); ++i)
		{
			const double expected =
			    10. * std::log10 (4. * variance * QXAnalyserBand (frequencies[i], rate).widthHz () / rate);
			const double error = levels[i] - expected;
			lowest = std::min (lowest, error);
			highest = std::max (highest, error);
			EXPECT_NEAR (error, 0., 1.5) << frequencies[i] << " Hz at " << rate;
		}
		std::printf ("white noise at %.0f Hz: %.2f to %.2f dB about its expected reading\n", rate, lowest, highest);

		// The band is a sixth of an octave wide where the FFT resolves that, four bins below; a little
		// wider where it is narrow, by the scale that makes a sine read its level.
		const double sixthOctave = std::exp2 (1. / 12.) - std::exp2 (-1. / 12.);
		for (double frequency : {1000., 4000., 16000.})
			EXPECT_NEAR (QXAnalyserBand (frequency, rate).widthHz () / (sixthOctave * frequency), 1.015, 0.015)
			    << frequency;
		for (double frequency : {50., 100.})
			EXPECT_NEAR (QXAnalyserBand (frequency, rate).widthHz () / (4. * rate / 8192.), 1.1, 0.1) << frequency;
	}
}

TEST (SpectrumAnalyser, FallsAtItsTimeConstantWhetherSilenceIsPushedOrTimePasses)
{
	// In dB an exponential average falls 10 log10 (e) / tau per second: 2.9 dB/s slow, 14.5 fast.
	struct Case
	{
		QXSpectrumAnalyser::Speed speed;
		double seconds;
		double pushedTolerance; // the first window after the sound still holds some of it
	};
	for (const Case& c :
	     {Case {QXSpectrumAnalyser::Speed::slow, 1.5, 0.5}, Case {QXSpectrumAnalyser::Speed::fast, 0.3, 1.5}})
	{
		QXSpectrumAnalyser decayed, pushed;
		for (QXSpectrumAnalyser* analyser : {&decayed, &pushed})
		{
			analyser->prepare (48000.);
			analyser->setSpeed (c.speed);
			pushSound (*analyser, 10. * c.seconds, sine (0.5, 1000., 48000.), sine (0.5, 1000., 48000.));
		}
		const double before = levelAt (decayed, 1000.);
		EXPECT_NEAR (before, dB (0.5), 0.05);
		decayed.decay (2. * c.seconds);
		pushSound (pushed, 2. * c.seconds, silence (), silence ());
		const double expectedFall = 2. * 10. * std::log10 (std::exp (1.));
		EXPECT_NEAR (before - levelAt (decayed, 1000.), expectedFall, 0.01);
		EXPECT_NEAR (levelAt (pushed, 1000.), levelAt (decayed, 1000.), c.pushedTolerance);
	}
}

TEST (SpectrumAnalyser, AtRestOnlyWhenEverythingHasFallenToTheFloor)
{
	QXSpectrumAnalyser analyser;
	EXPECT_TRUE (analyser.isAtRest ()); // never prepared
	analyser.prepare (48000.);
	EXPECT_TRUE (analyser.isAtRest ());
	pushSound (analyser, 0.5, silence (), silence ());
	EXPECT_TRUE (analyser.isAtRest ());

	pushSound (analyser, 5., sine (1., 440., 48000.), sine (1., 440., 48000.));
	EXPECT_FALSE (analyser.isAtRest ());
	// Full scale falls to -120 dB in 120 / 2.9 = 41 s at the slow speed.
	analyser.decay (40.);
	EXPECT_FALSE (analyser.isAtRest ());
	analyser.decay (5.);
	EXPECT_TRUE (analyser.isAtRest ());
	const auto frequencies = displayFrequencies (20., 20000.);
	std::vector<double> levels (frequencies.size ());
	analyser.levelsDb (frequencies.data (), levels.data (), static_cast<int32_t> (levels.size ()));
	for (double level : levels)
		EXPECT_EQ (level, QXSpectrumAnalyser::kFloorDb);

	// The sound before a long pause is forgotten: what comes after it reads alone.
	pushSound (analyser, 1., sine (0.01, 3000., 48000.), sine (0.01, 3000., 48000.));
	EXPECT_LT (levelAt (analyser, 440.), -100.);

	pushSound (analyser, 0.5, sine (1., 440., 48000.), silence ());
	analyser.reset ();
	EXPECT_TRUE (analyser.isAtRest ());
	EXPECT_EQ (levelAt (analyser, 440.), QXSpectrumAnalyser::kFloorDb);
}

TEST (SpectrumAnalyser, NonFiniteSamplesCountAsSilenceAndPoisonNothing)
{
	QXSpectrumAnalyser analyser;
	analyser.prepare (48000.);
	analyser.setSpeed (QXSpectrumAnalyser::Speed::fast);
	const auto tone = sine (0.25, 1000., 48000.);
	const double nan = std::numeric_limits<double>::quiet_NaN ();
	const double inf = std::numeric_limits<double>::infinity ();
	// One sample in 1000 broken: the tone loses a thousandth of its samples, nothing more.
	pushSound (
	    analyser, 2., [&] (int64_t n) { return n % 1000 == 3 ? nan : tone (n); },
	    [&] (int64_t n) { return n % 1000 == 7 ? -inf : tone (n); });
	EXPECT_NEAR (levelAt (analyser, 1000.), dB (0.25), 0.1);
	EXPECT_TRUE (std::isfinite (levelAt (analyser, 5000.)));
	analyser.decay (60.);
	EXPECT_TRUE (analyser.isAtRest ());
}

TEST (SpectrumAnalyser, UnusableRatesAndFrequenciesReadTheFloor)
{
	for (double rate :
	     {0., -48000., std::numeric_limits<double>::quiet_NaN (), std::numeric_limits<double>::infinity ()})
	{
		QXSpectrumAnalyser analyser;
		analyser.prepare (rate);
		EXPECT_EQ (analyser.sampleRate (), 0.);
		const float samples[4] {1.f, -1.f, 1.f, -1.f};
		analyser.push (samples, samples, 4);
		analyser.decay (1.);
		EXPECT_EQ (levelAt (analyser, 1000.), QXSpectrumAnalyser::kFloorDb);
		EXPECT_TRUE (analyser.isAtRest ());
	}
	QXSpectrumAnalyser analyser;
	analyser.prepare (48000.);
	pushSound (analyser, 1., sine (1., 1000., 48000.), sine (1., 1000., 48000.));
	for (double frequency : {0., -1000., 48000., 1e9, std::numeric_limits<double>::quiet_NaN ()})
		EXPECT_EQ (levelAt (analyser, frequency), QXSpectrumAnalyser::kFloorDb) << frequency;
}

} // namespace
