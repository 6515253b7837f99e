#include "source/engine/qxequaliser.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Steinberg {
namespace Vst {

namespace {

constexpr double kAntiDenormal = 1e-18;

template <typename Array>
void zero (Array& array)
{
	std::fill (std::begin (array), std::end (array), 0.);
}

} // namespace

QXEqualiser::QXEqualiser () = default;

void QXEqualiser::reset ()
{
	deactivate ();
	sampleRate = kDefaultSampleRate;
	maxBlockSize = 0;
	zero (bandGainDb);
	levelGain = 0.;
	for (double* array : {b0, b1, b2, a1, a2, w1, w2})
		std::fill (array, array + kNumFilters, 0.);
	smoothCoefA = smoothCoefB = smoothedGain = 0.;
}

void QXEqualiser::setProcessing (double newSampleRate, int32_t newMaxBlockSize)
{
	sampleRate = newSampleRate;
	maxBlockSize = newMaxBlockSize;
}

bool QXEqualiser::activate (const PlugSettings& settings)
{
	zero (w1);
	zero (w2);

	deactivate ();
	if (maxBlockSize > 0)
	{
		workLeftStorage.reset (new (std::nothrow) double[maxBlockSize]());
		workRightStorage.reset (new (std::nothrow) double[maxBlockSize]());
	}
	const bool allocated = workLeftStorage && workRightStorage;
	if (!allocated)
		deactivate ();
	workLeft = workLeftStorage.get ();
	workRight = workRightStorage.get ();
	workSize = allocated ? maxBlockSize : 0;

	const double pole = std::exp ((1000. / smoothingTimeMs) * (-2.2 / sampleRate));
	smoothCoefB = pole;
	smoothCoefA = 1. - pole;

	updateFilters (settings, true);
	return allocated;
}

void QXEqualiser::deactivate ()
{
	workLeftStorage.reset ();
	workRightStorage.reset ();
	workLeft = workRight = nullptr;
	workSize = 0;
}

void QXEqualiser::updateFilters (const PlugSettings& settings, bool resetSmoothing)
{
	const double nyquist = 0.5 * sampleRate;
	for (int band = 0; band < kNumBands; ++band)
		bandGainDb[band] = QXBands::kCentreHz[band] >= nyquist ? 0. : QXBands::bandGainDb (settings.bands[band]);

	for (int band = 0; band < kNumBands; ++band)
	{
		if (!isBandActive (band))
			continue;
		const int16_t centre = QXBands::kCentreHz[band];
		const double bandwidth = centre * QXBands::kBandwidthFactor;
		QXBiquadCoefficients c;
		if (!designPeakingFilter (bandGainDb[band], centre, bandwidth, sampleRate, c))
		{
			// Too small a gain to design: the band is flat, so it is left out.
			bandGainDb[band] = 0.;
			continue;
		}
		for (int filter : {band, band + kNumBands})
		{
			b0[filter] = c.b0;
			b1[filter] = c.b1;
			b2[filter] = c.b2;
			a1[filter] = c.a1;
			a2[filter] = c.a2;
		}
	}

	levelGain = std::pow (10., 0.05 * QXBands::levelDb (settings.level));
	if (resetSmoothing)
		smoothedGain = levelGain;
}

void QXEqualiser::designBandFilter (int32_t filterIndex, double gainDb, int16_t centreHz, double bandwidthHz,
                                    double rate)
{
	QXBiquadCoefficients c;
	if (filterIndex < 0 || filterIndex >= kNumFilters ||
	    !designPeakingFilter (gainDb, centreHz, bandwidthHz, rate, c))
		return;
	b0[filterIndex] = c.b0;
	b1[filterIndex] = c.b1;
	b2[filterIndex] = c.b2;
	a1[filterIndex] = c.a1;
	a2[filterIndex] = c.a2;
}

void QXEqualiser::runBandFilter (int32_t filterIndex, int32_t count, double* buffer)
{
	const double cb0 = b0[filterIndex], cb1 = b1[filterIndex], cb2 = b2[filterIndex];
	const double ca1 = a1[filterIndex], ca2 = a2[filterIndex];
	double s1 = w1[filterIndex], s2 = w2[filterIndex];
	for (int32_t n = 0; n < count; ++n)
	{
		const double w = (buffer[n] + kAntiDenormal) - (ca2 * s2 + ca1 * s1);
		buffer[n] = (cb0 * w + cb1 * s1) + cb2 * s2;
		s2 = s1;
		s1 = w;
	}
	if (count <= 0)
		return;
	w1[filterIndex] = s1;
	w2[filterIndex] = s2;
}

template <typename Sample>
void QXEqualiser::processPiece (Sample* const* inputs, Sample* const* outputs, int32_t offset, int32_t count)
{
	const Sample* inLeft = inputs[0] + offset;
	const Sample* inRight = inputs[1] + offset;
	for (int32_t n = 0; n < count; ++n)
	{
		workLeft[n] = static_cast<double> (inLeft[n]);
		workRight[n] = static_cast<double> (inRight[n]);
	}

	for (int band = 0; band < kNumBands; ++band)
	{
		if (!isBandActive (band))
			continue;
		runBandFilter (band, count, workLeft);
		runBandFilter (band + kNumBands, count, workRight);
	}

	Sample* outLeft = outputs[0] + offset;
	Sample* outRight = outputs[1] + offset;
	double gain = smoothedGain;
	for (int32_t n = 0; n < count; ++n)
	{
		gain = levelGain * smoothCoefA + gain * smoothCoefB;
		outLeft[n] = static_cast<Sample> (gain * workLeft[n]);
		outRight[n] = static_cast<Sample> (gain * workRight[n]);
	}
	smoothedGain = gain;
}

template <typename Sample>
void QXEqualiser::processBlock (Sample* const* inputs, Sample* const* outputs, int32_t count)
{
	if (!isActive ())
		return;
	// Pieces of the buffers' size, also if the announced maximum changed since activation.
	for (int32_t offset = 0; offset < count; offset += workSize)
		processPiece (inputs, outputs, offset, std::min (workSize, count - offset));
}

void QXEqualiser::processBlock32 (float* const* inputs, float* const* outputs, int32_t count)
{
	processBlock (inputs, outputs, count);
}

void QXEqualiser::processBlock64 (double* const* inputs, double* const* outputs, int32_t count)
{
	processBlock (inputs, outputs, count);
}

} // namespace Vst
} // namespace Steinberg
