// A plain scalar transcription of the equaliser's arithmetic, written out sample by sample in the
// order the engine must follow, with the moments its filters come to rest. Tests compare the
// engine against it bit for bit. Filter coefficients come from the shared design routine, and the
// length of the tail from the shared tail routine, whose properties are tested on their own.
#pragma once

#include "source/engine/qxbanddesign.h"
#include "source/engine/qxbands.h"
#include "source/engine/plugsettings.h"
#include "source/engine/qxtail.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace QXTest {

class ScalarReference
{
public:
	static constexpr int kBands = 31;

	explicit ScalarReference (double rate) : sampleRate (rate), tail (Steinberg::Vst::QXTail::samples (rate))
	{
		activate ();
	}

	// Activation: states cleared, smoother computed, filters designed, gain at its target.
	void activate ()
	{
		rest ();
		const double e = std::exp ((1000. / 5.) * (-2.2 / sampleRate));
		coefB = e;
		coefA = 1. - e;
		updateFilters (true);
	}

	void updateFilters (bool resetSmoothing)
	{
		using namespace Steinberg::Vst;
		for (int i = 0; i < kBands; ++i)
			design (i);
		target = std::pow (10., 0.05 * (12. - 48. * (1. - limited (settings.level, 0.75))));
		if (resetSmoothing)
			smoothed = target;
	}

	// A block of audio; afterwards the filters may ring for the whole tail.
	template <typename Sample>
	void process (const Sample* inL, const Sample* inR, Sample* outL, Sample* outR, int count)
	{
		settle ();
		equalise (inL, inR, outL, outR, count);
		ringing = tail;
	}

	// A block flagged silent: zeros equalised while the tail lasts (the result is then true);
	// after that the filters rest and the output is zeros, flagged silent.
	template <typename Sample>
	bool silence (Sample* outL, Sample* outR, int count)
	{
		settle ();
		if (ringing <= 0)
		{
			rest ();
			for (int n = 0; n < count; ++n)
				outL[n] = outR[n] = Sample (0);
			return false;
		}
		const std::vector<Sample> zeros (static_cast<size_t> (count), Sample (0));
		equalise (zeros.data (), zeros.data (), outL, outR, count);
		ringing = ringing > count ? ringing - count : 0;
		return true;
	}

	// A bypassed block: the input passes and the filters come to rest.
	template <typename Sample>
	void bypass (const Sample* inL, const Sample* inR, Sample* outL, Sample* outR, int count)
	{
		rest ();
		for (int n = 0; n < count; ++n)
		{
			outL[n] = inL[n];
			outR[n] = inR[n];
		}
	}

	void rest ()
	{
		for (auto& filter : state)
			filter[0] = filter[1] = 0.;
		ringing = 0;
	}

	Steinberg::Vst::PlugSettings settings;
	double sampleRate;
	double gainDb[kBands] {};
	double target {0.};
	double smoothed {0.};
	double coefA {0.}, coefB {0.};
	double state[2 * kBands][2] {}; // w1, w2
	int64_t tail;                   // samples the filters may ring after the input stops
	int64_t ringing {0};            // samples of that still to come

private:
	// Normalised values are limited to 0..1; a NaN counts as the parameter's default.
	static double limited (double value, double fallback)
	{
		return std::isnan (value) ? fallback : std::fmin (std::fmax (value, 0.), 1.);
	}

	// Before each block: a band the block skips holds no state; gains other than the last
	// block's while the filters ring restart their tail.
	void settle ()
	{
		bool changed = false;
		for (int i = 0; i < kBands; ++i)
		{
			changed = changed || gainDb[i] != blockGain[i];
			blockGain[i] = gainDb[i];
			if (!active (i))
				state[i][0] = state[i][1] = state[i + kBands][0] = state[i + kBands][1] = 0.;
		}
		if (changed && ringing > 0)
			ringing = tail;
	}

	bool active (int band) const { return gainDb[band] != 0. && gainDb[band] == gainDb[band]; }

	void design (int i)
	{
		using namespace Steinberg::Vst;
		const int16_t centre = QXBands::kCentreHz[i];
		gainDb[i] = centre >= 0.5 * sampleRate ? 0. : limited (settings.bands[i], 0.5) * 24. - 12.;
		if (!active (i))
			return;
		QXBiquadCoefficients c;
		if (!designPeakingFilter (gainDb[i], centre, centre * 0.231563330169034, sampleRate, c))
			gainDb[i] = 0.;
		else
			coef[i] = c;
	}

	template <typename Sample>
	void equalise (const Sample* inL, const Sample* inR, Sample* outL, Sample* outR, int count)
	{
		for (int n = 0; n < count; ++n)
		{
			double left = static_cast<double> (inL[n]);
			double right = static_cast<double> (inR[n]);
			for (int i = 0; i < kBands; ++i)
			{
				if (!active (i))
					continue;
				left = step (i, left);
				right = step (i + kBands, right);
			}
			smoothed = target * coefA + smoothed * coefB;
			outL[n] = static_cast<Sample> (smoothed * left);
			outR[n] = static_cast<Sample> (smoothed * right);
		}
		// After the block, a filter left with a non-finite state starts again from zero, and a
		// non-finite smoothed gain from the target.
		for (auto& filter : state)
			if (!(std::isfinite (filter[0]) && std::isfinite (filter[1])))
				filter[0] = filter[1] = 0.;
		if (!std::isfinite (smoothed))
			smoothed = target;
	}

	double step (int filter, double x)
	{
		const Steinberg::Vst::QXBiquadCoefficients& c = coef[filter % kBands];
		double& w1 = state[filter][0];
		double& w2 = state[filter][1];
		const double w = (x + 1e-18) - (c.a2 * w2 + c.a1 * w1);
		const double y = (c.b0 * w + c.b1 * w1) + c.b2 * w2;
		w2 = w1;
		w1 = w;
		return y;
	}

	Steinberg::Vst::QXBiquadCoefficients coef[kBands];
	double blockGain[kBands] {}; // the gains the last block found
};

} // namespace QXTest
