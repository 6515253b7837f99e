// The band filter design against the analytic properties of a peaking filter, evaluated from the
// transfer function and the analogue prototype in this file, not from the design's own terms.
#include "source/engine/qxbanddesign.h"
#include "source/engine/qxbands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using Steinberg::Vst::designPeakingFilter;
using Steinberg::Vst::QXBiquadCoefficients;
constexpr double kPi = 3.14159265358979323846;

QXBiquadCoefficients design (double gainDb, int16_t centre, double rate)
{
	QXBiquadCoefficients c;
	EXPECT_TRUE (designPeakingFilter (gainDb, centre, centre * 0.231563330169034, rate, c));
	return c;
}

double magnitude (const QXBiquadCoefficients& c, double hz, double rate)
{
	const std::complex<double> z1 = std::polar (1., -2. * kPi * hz / rate);
	const std::complex<double> z2 = z1 * z1;
	return std::abs ((c.b0 + c.b1 * z1 + c.b2 * z2) / (1. + c.a1 * z1 + c.a2 * z2));
}

double db (double linear)
{
	return 20. * std::log10 (linear);
}

// Frequency between lo and hi where the magnitude crosses `level` (monotonic there).
double crossing (const QXBiquadCoefficients& c, double rate, double lo, double hi, double level)
{
	const bool risingAtLo = magnitude (c, lo, rate) < level;
	for (int i = 0; i < 200; ++i)
	{
		const double mid = 0.5 * (lo + hi);
		if ((magnitude (c, mid, rate) < level) == risingAtLo)
			lo = mid;
		else
			hi = mid;
	}
	return 0.5 * (lo + hi);
}

double bandwidthGain (double gainDb)
{
	const double h = std::fabs (gainDb);
	return h > 6. ? std::pow (10., (h - 3.) / 20.) : std::pow (10., h / 40.);
}

struct DesignCase
{
	double gainDb;
	int16_t centre;
	double rate;
};

class BandDesign : public ::testing::TestWithParam<DesignCase>
{};

TEST_P (BandDesign, MeetsPeakNyquistAndBandwidthProperties)
{
	const DesignCase p = GetParam ();
	const QXBiquadCoefficients c = design (p.gainDb, p.centre, p.rate);
	const double G = std::pow (10., p.gainDb / 20.);

	// Unity at 0 Hz, G at the centre, and the centre is the maximum.
	EXPECT_NEAR (magnitude (c, 0., p.rate), 1., 1e-9);
	EXPECT_NEAR (magnitude (c, p.centre, p.rate) / G, 1., 1e-9);
	for (double ratio : {0.9, 0.99, 1.01, 1.1})
	{
		if (p.centre * ratio < p.rate / 2)
		{
			EXPECT_LT (magnitude (c, p.centre * ratio, p.rate), magnitude (c, p.centre, p.rate));
		}
	}

	// At half the sample rate: the analogue peaking filter's gain at the same frequency.
	const double w0 = 2. * kPi * p.centre / p.rate;
	const double dw = 2. * kPi * p.centre * 0.231563330169034 / p.rate;
	const double GB = bandwidthGain (p.gainDb);
	const double alpha = dw * dw * (GB * GB - 1.) / (G * G - GB * GB);
	const double u = kPi * kPi - w0 * w0;
	const double analogueNyquist = std::sqrt ((u * u + G * G * alpha * kPi * kPi) / (u * u + alpha * kPi * kPi));
	EXPECT_NEAR (magnitude (c, p.rate / 2., p.rate) / analogueNyquist, 1., 1e-9);

	// The two GB points lie exactly one bandwidth apart.
	const double lower = crossing (c, p.rate, 1e-3, p.centre, GB);
	const double upper = crossing (c, p.rate, p.centre, p.rate / 2., GB);
	EXPECT_NEAR (upper - lower, p.centre * 0.231563330169034, p.centre * 1e-9);
}

INSTANTIATE_TEST_SUITE_P (Cases, BandDesign,
                          ::testing::Values (DesignCase {12., 1000, 48000.}, DesignCase {6., 1000, 48000.},
                                             DesignCase {3.5, 63, 44100.}, DesignCase {9., 20, 22050.},
                                             DesignCase {12., 16000, 48000.}, DesignCase {0.1, 5000, 96000.},
                                             DesignCase {7.25, 20000, 192000.}));

TEST (BandDesign, TwelveDbAtOneKilohertzReadsNineDbAtTheBandEdges)
{
	const QXBiquadCoefficients c = design (12., 1000, 48000.);
	EXPECT_NEAR (db (magnitude (c, 890.9, 48000.)), 9., 0.01);
	EXPECT_NEAR (db (magnitude (c, 1122.4, 48000.)), 9., 0.01);
}

TEST (BandDesign, SixDbUsesTheSameBandwidthGainByEitherRule)
{
	// Both rules meet at 6 dB: 10^(0.05*3) = 10^(0.025*6) = 10^0.15.
	const QXBiquadCoefficients c = design (6., 2000, 48000.);
	const double GB = std::pow (10., 0.15);
	const double lower = crossing (c, 48000., 1., 2000., GB);
	const double upper = crossing (c, 48000., 2000., 24000., GB);
	EXPECT_NEAR (upper - lower, 2000 * 0.231563330169034, 1e-6);
}

TEST (BandDesign, CutIsTheExactInverseOfTheBoost)
{
	for (double gain : {0.5, 6., 12.})
	{
		const QXBiquadCoefficients boost = design (gain, 400, 44100.);
		const QXBiquadCoefficients cut = design (-gain, 400, 44100.);
		for (double hz : {0., 50., 300., 400., 550., 5000., 22050.})
			EXPECT_NEAR (magnitude (boost, hz, 44100.) * magnitude (cut, hz, 44100.), 1., 1e-12)
			    << gain << " dB at " << hz << " Hz";
	}
}

TEST (BandDesign, TopBandAt44kPeaksAtTwentyKilohertz)
{
	const QXBiquadCoefficients c = design (12., 20000, 44100.);
	EXPECT_NEAR (db (magnitude (c, 20000., 44100.)), 12., 1e-9);
	EXPECT_NEAR (db (magnitude (c, 22050., 44100.)), 9.64, 0.01);
	EXPECT_LT (magnitude (c, 22050., 44100.), magnitude (c, 20000., 44100.));
}

TEST (BandDesign, GainsNextToZeroAreFiniteOrRefused)
{
	// Normalised values next to 0.5 give gains of about 1e-15 dB. Where the peak and bandwidth
	// gains both round to 1 the design would divide by zero: it is refused and leaves its output
	// alone. Where they do not, the filter is finite and flat.
	const double below = Steinberg::Vst::QXBands::bandGainDb (std::nextafter (0.5, 0.));
	const double above = Steinberg::Vst::QXBands::bandGainDb (std::nextafter (0.5, 1.));
	ASSERT_NE (below, 0.);
	ASSERT_NE (above, 0.);
	QXBiquadCoefficients c {1., 2., 3., 4., 5.};
	EXPECT_FALSE (designPeakingFilter (below, 1000, 231.56, 48000., c));
	EXPECT_EQ (c.b0, 1.);
	EXPECT_EQ (c.a2, 5.);

	for (int16_t centre : {20, 1000, 20000})
	{
		ASSERT_TRUE (designPeakingFilter (above, centre, centre * 0.231563330169034, 48000., c));
		for (double hz : {0., 10., 1000., 15000., 24000.})
			EXPECT_NEAR (magnitude (c, hz, 48000.), 1., 1e-12) << centre;
	}
}

} // namespace
