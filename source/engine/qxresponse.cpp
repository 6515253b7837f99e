#include "source/engine/qxresponse.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

double qxResponseDb (const QXEqualiser& engine, double frequencyHz)
{
	// |H(e^jw)|^2 of a biquad in closed form: for the numerator
	// b0^2 + b1^2 + b2^2 + 2 (b0 b1 + b1 b2) cos w + 2 b0 b2 cos 2w, likewise the denominator with
	// a0 = 1. The bands' squared magnitudes multiply; one logarithm gives the sum of their dB.
	constexpr double kPi = 3.14159265358979323846;
	const double omega = 2. * kPi * frequencyHz / engine.sampleRate;
	const double cos1 = std::cos (omega);
	const double cos2 = std::cos (2. * omega);
	double power = engine.levelGain * engine.levelGain;
	for (int band = 0; band < QXEqualiser::kNumBands; ++band)
	{
		if (!engine.isBandActive (band))
			continue;
		// Both channels' filters of a band hold the same coefficients: the left one stands for it.
		const double b0 = engine.b0[band], b1 = engine.b1[band], b2 = engine.b2[band];
		const double a1 = engine.a1[band], a2 = engine.a2[band];
		const double numerator = b0 * b0 + b1 * b1 + b2 * b2 + 2. * (b0 * b1 + b1 * b2) * cos1 + 2. * b0 * b2 * cos2;
		const double denominator = 1. + a1 * a1 + a2 * a2 + 2. * (a1 + a1 * a2) * cos1 + 2. * a2 * cos2;
		power *= numerator / denominator;
	}
	return 10. * std::log10 (power);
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
