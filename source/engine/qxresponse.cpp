#include "source/engine/qxresponse.h"

#include <cmath>
#include <complex>

namespace Steinberg {
namespace Vst {

double qxResponseDb (const QXEqualiser& engine, double frequencyHz)
{
	constexpr double kPi = 3.14159265358979323846;
	const double omega = 2. * kPi * frequencyHz / engine.sampleRate;
	const std::complex<double> z1 = std::polar (1., -omega); // z^-1
	const std::complex<double> z2 = z1 * z1;
	double db = 20. * std::log10 (engine.levelGain);
	for (int band = 0; band < QXEqualiser::kNumBands; ++band)
	{
		if (!engine.isBandActive (band))
			continue;
		// Both channels' filters of a band hold the same coefficients: the left one stands for it.
		const std::complex<double> numerator = engine.b0[band] + engine.b1[band] * z1 + engine.b2[band] * z2;
		const std::complex<double> denominator = 1. + engine.a1[band] * z1 + engine.a2[band] * z2;
		db += 20. * std::log10 (std::abs (numerator) / std::abs (denominator));
	}
	return db;
}

QXResponse::QXResponse ()
{
	engine.setProcessing (48000., 0);
	engine.updateFilters (last, true);
}

bool QXResponse::setSampleRate (double sampleRate)
{
	if (!engine.setProcessing (sampleRate, 0))
		return false;
	engine.updateFilters (last, true);
	return true;
}

void QXResponse::update (const PlugSettings& settings)
{
	last = settings;
	engine.updateFilters (last, true);
}

} // namespace Vst
} // namespace Steinberg
