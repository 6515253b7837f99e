// The engine's lifecycle and filter design; the block processing is in qxequaliserprocess.cpp.
#include "source/engine/qxequaliser.h"

#include "source/engine/qxtail.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace Steinberg {
namespace Vst {

namespace {

template <typename Array>
void zero (Array& array)
{
	std::fill (std::begin (array), std::end (array), 0.);
}

} // namespace

QXEqualiser::QXEqualiser ()
{
	forgetDesigns ();
	setKernel (qxDefaultKernel ());
	setProcessing (sampleRate, maxBlockSize);
}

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
	ringLeft = 0;
	forgetDesigns ();
	setProcessing (kDefaultSampleRate, 0);
}

bool QXEqualiser::setProcessing (double newSampleRate, int32_t newMaxBlockSize)
{
	if (!isUsableSampleRate (newSampleRate))
		return false;
	sampleRate = newSampleRate;
	maxBlockSize = newMaxBlockSize;
	if (!(tailRate == newSampleRate))
	{
		tail = QXTail::samples (newSampleRate);
		tailRate = newSampleRate;
	}
	return true;
}

bool QXEqualiser::setKernel (QXKernel newKernel)
{
	if (!qxKernelSupported (newKernel))
		return false;
	kernel = newKernel;
	kernelInfo = qxKernelInfo (newKernel);
	layoutStale = true;
	return true;
}

bool QXEqualiser::activate (const PlugSettings& settings)
{
	restFilters ();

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
	// The processor calls this once per changed parameter, so most calls find one band changed:
	// only bands whose normalised value differs (bit for bit) from the last call are looked at,
	// unless the sample rate moved. The plain kernel redoes every band, as a reference.
	const bool designAll = kernel == QXKernel::Plain;
	const bool everyBand = designAll || !(sampleRate == bandsRate);
	for (int band = 0; band < kNumBands; ++band)
	{
		const double value = settings.bands[band];
		if (!everyBand && !bandStale[band] && std::memcmp (&value, &bandsSeen[band], sizeof value) == 0)
			continue;
		bandsSeen[band] = value;
		bandStale[band] = false;
		const double gainBefore = bandGainDb[band];
		updateBand (band, value, designAll);
		if (!(bandGainDb[band] == gainBefore))
			bandsChanged = true;
	}
	bandsRate = sampleRate;

	const double level = QXBands::limitNormalised (settings.level, QXBands::kLevelDefault);
	if (designAll || !(level == levelGainFor))
	{
		levelGain = std::pow (10., 0.05 * QXBands::levelDb (level));
		levelGainFor = level;
	}
	if (resetSmoothing)
		smoothedGain = levelGain;
}

void QXEqualiser::updateBand (int band, double normalised, bool designAlways)
{
	const double nyquist = 0.5 * sampleRate;
	const double limited = QXBands::limitNormalised (normalised, QXBands::kBandDefault);
	const double gain = QXBands::kCentreHz[band] >= nyquist ? 0. : QXBands::bandGainDb (limited);
	if (!(gain == bandGainDb[band]))
		layoutStale = true;
	bandGainDb[band] = gain;
	if (!isBandActive (band))
		return; // a flat band keeps its coefficients

	// A band designed before for this gain and rate already holds what a new design would give.
	if (!designAlways && designedGainDb[band] == gain && designedRate[band] == sampleRate)
	{
		if (!designedValid[band])
			bandGainDb[band] = 0.;
		return;
	}
	designedGainDb[band] = gain;
	designedRate[band] = sampleRate;
	const int16_t centre = QXBands::kCentreHz[band];
	const double bandwidth = centre * QXBands::kBandwidthFactor;
	QXBiquadCoefficients c;
	designedValid[band] = designPeakingFilter (gain, centre, bandwidth, sampleRate, c);
	if (!designedValid[band])
	{
		// Too small a gain to design: the band is flat, so it is left out.
		bandGainDb[band] = 0.;
		return;
	}
	storeCoefficients (band, c);
	storeCoefficients (band + kNumBands, c);
}

void QXEqualiser::restBand (int band)
{
	w1[band] = w2[band] = w1[band + kNumBands] = w2[band + kNumBands] = 0.;
}

void QXEqualiser::settleBands ()
{
	if (!bandsChanged)
		return;
	bandsChanged = false;
	bool gainsChanged = false;
	for (int band = 0; band < kNumBands; ++band)
	{
		gainsChanged |= !(bandGainDb[band] == blockGainDb[band]);
		blockGainDb[band] = bandGainDb[band];
		if (!isBandActive (band))
			restBand (band);
	}
	if (gainsChanged && ringLeft > 0)
		ringLeft = tail;
}

void QXEqualiser::restFilters ()
{
	zero (w1);
	zero (w2);
	ringLeft = 0;
}

void QXEqualiser::designBandFilter (int32_t filterIndex, double gainDb, int16_t centreHz, double bandwidthHz,
                                    double rate)
{
	QXBiquadCoefficients c;
	if (filterIndex < 0 || filterIndex >= kNumFilters || !designPeakingFilter (gainDb, centreHz, bandwidthHz, rate, c))
		return;
	// The band no longer holds what its last design in updateFilters gave it.
	const int band = filterIndex % kNumBands;
	designedGainDb[band] = std::numeric_limits<double>::quiet_NaN ();
	bandStale[band] = true;
	storeCoefficients (filterIndex, c);
}

void QXEqualiser::storeCoefficients (int32_t filterIndex, const QXBiquadCoefficients& c)
{
	b0[filterIndex] = c.b0;
	b1[filterIndex] = c.b1;
	b2[filterIndex] = c.b2;
	a1[filterIndex] = c.a1;
	a2[filterIndex] = c.a2;
	layoutStale = true;
}

void QXEqualiser::forgetDesigns ()
{
	const double none = std::numeric_limits<double>::quiet_NaN ();
	std::fill (std::begin (designedGainDb), std::end (designedGainDb), none);
	std::fill (std::begin (designedRate), std::end (designedRate), none);
	std::fill (std::begin (designedValid), std::end (designedValid), false);
	levelGainFor = none;
	std::fill (std::begin (bandStale), std::end (bandStale), true);
	bandsRate = none;
	layoutStale = true;
}

} // namespace Vst
} // namespace Steinberg
