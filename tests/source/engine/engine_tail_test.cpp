// How long the filters ring after the input stops: the tail reported from the design against the
// ring-out measured through the engine, the premise of its formula (which design decays most
// slowly), and host-flagged silence, which continues the tail exactly and then rests.
#include "source/engine/qxbanddesign.h"
#include "source/engine/qxequaliser.h"
#include "source/engine/qxtail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <iostream>
#include <vector>

namespace {

using namespace Steinberg::Vst;
constexpr double kPi = 3.14159265358979323846;

double normalisedBand (double db)
{
	return (db + 12.) / 24.;
}

double poleRadius (const QXBiquadCoefficients& c)
{
	const std::complex<double> root = std::sqrt (std::complex<double> (c.a1 * c.a1 - 4. * c.a2, 0.));
	return std::max (std::abs (-c.a1 + root), std::abs (-c.a1 - root)) / 2.;
}

TEST (EngineTail, NoBandAtAnyGainDecaysMoreSlowlyThanTheSlowestPole)
{
	for (double rate : {22050., 44100., 48000., 96000., 192000.})
	{
		const double slowest = QXTail::slowestPoleRadius (rate);
		QXBiquadCoefficients lowestAtSix;
		ASSERT_TRUE (designPeakingFilter (6., 20, 20 * QXBands::kBandwidthFactor, rate, lowestAtSix));
		// (Roots found another way than the tail's own: equal to rounding.)
		EXPECT_NEAR (slowest, poleRadius (lowestAtSix), 1e-14) << rate;
		for (int band = 0; band < 31 && QXBands::kCentreHz[band] < 0.5 * rate; ++band)
		{
			const int16_t centre = QXBands::kCentreHz[band];
			for (int step = -480; step <= 480; ++step)
			{
				QXBiquadCoefficients c;
				if (step == 0 || !designPeakingFilter (step / 40., centre, centre * QXBands::kBandwidthFactor, rate, c))
					continue;
				ASSERT_LE (poleRadius (c), slowest + 1e-14)
				    << rate << " Hz, band " << band << ", " << step / 40. << " dB";
			}
		}
	}
}

// Samples from the end of 2 s of a full-scale sine until the output stays below the threshold.
int64_t measuredRingOut (const PlugSettings& settings, double rate, double sineHz)
{
	constexpr int kBlock = 4096;
	QXEqualiser engine;
	engine.setProcessing (rate, kBlock);
	EXPECT_TRUE (engine.activate (settings));
	std::vector<double> left (kBlock), right (kBlock);
	double* channels[2] = {left.data (), right.data ()};
	const int64_t sine = static_cast<int64_t> (2. * rate);
	const int64_t end = sine + 2 * engine.tailSamples ();
	int64_t lastLoud = sine;
	for (int64_t start = 0; start < end; start += kBlock)
	{
		for (int n = 0; n < kBlock; ++n)
		{
			const int64_t t = start + n;
			left[n] = right[n] = t < sine ? std::sin (2. * kPi * sineHz * static_cast<double> (t) / rate) : 0.;
		}
		engine.processBlock64 (channels, channels, kBlock);
		for (int n = 0; n < kBlock; ++n)
			if (std::fabs (left[n]) >= QXTail::kThreshold || std::fabs (right[n]) >= QXTail::kThreshold)
				lastLoud = std::max (lastLoud, start + n + 1);
	}
	return lastLoud - sine;
}

TEST (EngineTail, TheReportedTailCoversTheLongestMeasuredRingOut)
{
	struct Case
	{
		const char* name;
		int bands;     // the lowest bands boosted
		double gainDb; // their gain
		double levelDb;
		double sineHz;
	} cases[] = {
	    {"20 Hz at +6 dB", 1, 6., 0., 20.},
	    {"20 Hz at +12 dB", 1, 12., 0., 20.},
	    {"20 Hz at +6 dB, level +12 dB", 1, 6., 12., 20.},
	    {"lowest four at +6 dB, level +12 dB", 4, 6., 12., 22.},
	    {"every band at +6 dB, level +12 dB", 31, 6., 12., 20.},
	    {"every band at +12 dB, level +12 dB", 31, 12., 12., 20.},
	};
	for (double rate : {44100., 48000., 96000.})
	{
		QXEqualiser engine;
		engine.setProcessing (rate, 64);
		const int64_t reported = engine.tailSamples ();
		EXPECT_EQ (reported, QXTail::samples (rate));
		int64_t longest = 0;
		for (const Case& c : cases)
		{
			PlugSettings s;
			for (int band = 0; band < c.bands; ++band)
				s.bands[band] = normalisedBand (c.gainDb);
			s.level = 1. - (12. - c.levelDb) / 48.;
			const int64_t measured = measuredRingOut (s, rate, c.sineHz);
			std::cout << rate << " Hz, " << c.name << ": rings " << measured << " samples, reported " << reported
			          << "\n";
			EXPECT_LE (measured, reported) << rate << " Hz, " << c.name;
			longest = std::max (longest, measured);
		}
		// Computed from the design, not a blind margin: the worst case comes close.
		EXPECT_GE (longest, reported * 4 / 5) << rate;
	}
}

TEST (EngineSilence, FlaggedSilenceContinuesTheTailExactlyThenRests)
{
	PlugSettings s;
	s.bands[0] = 1.; // 20 Hz, +12 dB
	const double rate = 48000.;
	constexpr int kBlock = 1000;
	QXEqualiser flagged, zeros;
	for (QXEqualiser* engine : {&flagged, &zeros})
	{
		engine->setProcessing (rate, kBlock);
		ASSERT_TRUE (engine->activate (s));
	}
	EXPECT_EQ (flagged.ringSamplesLeft (), 0);
	std::vector<double> a (kBlock), b (kBlock);
	double* channelsA[2] = {a.data (), a.data ()};
	double* channelsB[2] = {b.data (), b.data ()};
	for (int block = 0; block < 96; ++block) // 2 s of a 20 Hz sine
	{
		for (int n = 0; n < kBlock; ++n)
			a[n] = b[n] = std::sin (2. * kPi * 20. * (block * kBlock + n) / rate);
		flagged.processBlock64 (channelsA, channelsA, kBlock);
		zeros.processBlock64 (channelsB, channelsB, kBlock);
	}
	ASSERT_EQ (flagged.ringSamplesLeft (), flagged.tailSamples ());

	int64_t equalised = 0;
	std::vector<double> left (kBlock), right (kBlock);
	double* outputs[2] = {left.data (), right.data ()};
	while (flagged.processSilence64 (outputs, kBlock))
	{
		std::fill (b.begin (), b.end (), 0.);
		zeros.processBlock64 (channelsB, channelsB, kBlock);
		ASSERT_EQ (left, b) << "after " << equalised << " samples of silence";
		ASSERT_EQ (right, b);
		equalised += kBlock;
	}
	EXPECT_EQ (equalised, (flagged.tailSamples () + kBlock - 1) / kBlock * kBlock);
	EXPECT_LT (*std::max_element (b.begin (), b.end ()), QXTail::kThreshold);
	EXPECT_EQ (flagged.ringSamplesLeft (), 0);
	for (int f = 0; f < 62; ++f)
		ASSERT_TRUE (flagged.w1[f] == 0. && flagged.w2[f] == 0.) << f;
}

} // namespace
