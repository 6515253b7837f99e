#include "source/engine/qxtail.h"

#include "source/engine/qxbanddesign.h"
#include "source/engine/qxbands.h"
#include "source/engine/qxequaliser.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace Steinberg {
namespace Vst {
namespace QXTail {

namespace {

constexpr double kPi = 3.14159265358979323846;

double poleRadius (const QXBiquadCoefficients& c)
{
	const double discriminant = c.a1 * c.a1 - 4. * c.a2;
	if (discriminant < 0.)
		return std::sqrt (c.a2); // a complex pair: |p|^2 = a2
	const double root = std::sqrt (discriminant);
	return std::max (std::fabs (-c.a1 + root), std::fabs (-c.a1 - root)) / 2.;
}

double magnitude (const QXBiquadCoefficients& c, double omega)
{
	const std::complex<double> z1 = std::polar (1., -omega), z2 = z1 * z1;
	return std::abs ((c.b0 + c.b1 * z1 + c.b2 * z2) / (1. + c.a1 * z1 + c.a2 * z2));
}

bool design (int band, double gainDb, double rate, QXBiquadCoefficients& c)
{
	const double centre = QXBands::kCentreHz[band];
	if (centre >= 0.5 * rate)
		return false;
	return designPeakingFilter (gainDb, QXBands::kCentreHz[band], centre * QXBands::kBandwidthFactor, rate, c);
}

} // namespace

double slowestPoleRadius (double sampleRate)
{
	double slowest = 0.;
	if (!QXEqualiser::isUsableSampleRate (sampleRate))
		return slowest;
	// Every half decibel of cut and boost, and the +-6 dB where the bandwidth rule changes.
	for (int band = 0; band < QXBands::kNumBands; ++band)
	{
		for (int step = -24; step <= 24; ++step)
		{
			QXBiquadCoefficients c;
			for (double gain : {step * 0.5, step < 0 ? -6. : 6.})
				if (gain != 0. && design (band, gain, sampleRate, c))
					slowest = std::max (slowest, poleRadius (c));
		}
	}
	return slowest;
}

double loudestBankGain (double sampleRate)
{
	if (!QXEqualiser::isUsableSampleRate (sampleRate))
		return 1.;
	QXBiquadCoefficients bank[QXBands::kNumBands];
	int count = 0;
	for (int band = 0; band < QXBands::kNumBands; ++band)
		if (design (band, QXBands::kBandMaxDb, sampleRate, bank[count]))
			++count;
	// Every 1/48 octave from 10 Hz to half the rate, and at each centre.
	auto gainAt = [&] (double hz) {
		double gain = 1.;
		for (int i = 0; i < count; ++i)
			gain *= magnitude (bank[i], 2. * kPi * hz / sampleRate);
		return gain;
	};
	double loudest = 1.;
	for (double hz = 10.; hz < 0.5 * sampleRate; hz *= 1.0145453349375237) // 2^(1/48)
		loudest = std::max (loudest, gainAt (hz));
	for (int band = 0; band < count; ++band)
		loudest = std::max (loudest, gainAt (QXBands::kCentreHz[band]));
	return loudest;
}

int64_t samples (double sampleRate)
{
	const double radius = slowestPoleRadius (sampleRate);
	if (!(radius > 0. && radius < 1.))
		return 0;
	const double start = std::pow (10., 0.05 * QXBands::kLevelMaxDb) * loudestBankGain (sampleRate);
	return static_cast<int64_t> (std::ceil (std::log (kThreshold / start) / std::log (radius)));
}

} // namespace QXTail
} // namespace Vst
} // namespace Steinberg
