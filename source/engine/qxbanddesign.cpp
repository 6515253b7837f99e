#include "source/engine/qxbanddesign.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

namespace {

constexpr double kFourPiSquared = 39.47841760435743; // 4 pi^2
constexpr double kFourPiFourth = 389.6363641360097;  // 4 pi^4
constexpr double kPiSquared = 9.869604401089358;     // pi^2
constexpr double kPi = 3.14159265358979323846;

bool allFinite (const QXBiquadCoefficients& c)
{
	return std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.b2) && std::isfinite (c.a1) &&
	       std::isfinite (c.a2);
}

} // namespace

bool designPeakingFilter (double gainDb, int16_t centreHz, double bandwidthHz, double sampleRate,
                          QXBiquadCoefficients& out)
{
	const double f0 = centreHz;
	const double df = bandwidthHz;
	const double fs = sampleRate;

	const double h = std::fabs (gainDb);
	const double G = std::pow (10., 0.05 * h);
	// Bandwidth is measured 3 dB below the peak for large gains, at half the peak in dB otherwise.
	const double GB = h > 6. ? std::pow (10., 0.05 * (h - 3.)) : std::pow (10., 0.025 * h);
	const double G2 = G * G;
	const double B2 = GB * GB;
	// A gain of ~1e-15 dB rounds both to 1: the terms below would be 0/0.
	if (B2 == 1. || G2 == B2)
		return false;

	// Analogue prototype, squared frequencies in radians per sample (times pi^2 terms).
	const double S = kFourPiSquared * f0 * f0 / (fs * fs);
	const double P = kFourPiFourth * df * df / (fs * fs) * (B2 - 1.) / (G2 - B2);
	const double U = S - kPiSquared;

	// Gain at half the sample rate that the analogue filter has there.
	const double G1sq = (G2 * P + U * U) / (U * U + P);
	const double G1 = std::sqrt (G1sq);

	const double t0 = std::tan (kPi * f0 / fs);
	const double tb = std::tan (kPi * df / fs);

	const double G00 = G2 - 1.;
	const double G11 = G2 - G1sq;
	const double F00 = B2 - 1.;
	const double F11 = std::fabs (B2 - G1sq);
	const double F01 = std::fabs (B2 - G1);
	const double G01 = std::fabs (G2 - G1);
	const double F = std::fabs (G2 - B2);

	const double W2 = std::sqrt (G11 / G00) * t0 * t0;
	const double DW = (1. + std::sqrt (F00 / F11) * W2) * tb;

	const double C = F11 * DW * DW - 2. * W2 * (F01 - std::sqrt (F00 * F11));
	const double D = 2. * W2 * (G01 - std::sqrt (G00 * G11));

	const double A = std::sqrt ((C + D) / F);
	const double B = std::sqrt ((G2 * C + B2 * D) / F);

	QXBiquadCoefficients c;
	if (gainDb > 0.)
	{
		const double N = 1. + W2 + A;
		c.b0 = (G1 + W2 + B) / N;
		c.b1 = -2. * (G1 - W2) / N;
		c.b2 = (G1 + W2 - B) / N;
		c.a1 = -2. * (1. - W2) / N;
		c.a2 = (1. + W2 - A) / N;
	}
	else
	{
		// The boost of the same size with numerator and denominator exchanged.
		const double M = G1 + W2 + B;
		c.b0 = (1. + W2 + A) / M;
		c.b1 = -2. * (1. - W2) / M;
		c.b2 = (1. + W2 - A) / M;
		c.a1 = -2. * (G1 - W2) / M;
		c.a2 = (G1 + W2 - B) / M;
	}
	if (!allFinite (c))
		return false;
	out = c;
	return true;
}

} // namespace Vst
} // namespace Steinberg
