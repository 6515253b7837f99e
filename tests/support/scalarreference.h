// A plain scalar transcription of the equaliser's arithmetic, written out sample by sample in the
// order the engine must follow. Tests compare the engine against it bit for bit. Filter
// coefficients come from the shared design routine, whose properties are tested on their own.
#pragma once

#include "source/engine/qxbanddesign.h"
#include "source/engine/qxbands.h"
#include "source/engine/plugsettings.h"

#include <cmath>
#include <cstdint>

namespace qxtest {

class ScalarReference
{
public:
	static constexpr int kBands = 31;

	explicit ScalarReference (double rate) : sampleRate (rate) { activate (); }

	// Activation: states cleared, smoother computed, filters designed, gain at its target.
	void activate ()
	{
		for (int f = 0; f < 2 * kBands; ++f)
			state[f][0] = state[f][1] = 0.;
		const double e = std::exp ((1000. / 5.) * (-2.2 / sampleRate));
		coefB = e;
		coefA = 1. - e;
		updateFilters (true);
	}

	void updateFilters (bool resetSmoothing)
	{
		using namespace Steinberg::Vst;
		for (int i = 0; i < kBands; ++i)
		{
			const int16_t centre = QXBands::kCentreHz[i];
			gainDb[i] = centre >= 0.5 * sampleRate ? 0. : limited (settings.bands[i], 0.5) * 24. - 12.;
			if (!(gainDb[i] != 0. && gainDb[i] == gainDb[i]))
				continue;
			QXBiquadCoefficients c;
			if (!designPeakingFilter (gainDb[i], centre, centre * 0.231563330169034, sampleRate, c))
			{
				gainDb[i] = 0.;
				continue;
			}
			coef[i] = c;
		}
		target = std::pow (10., 0.05 * (12. - 48. * (1. - limited (settings.level, 0.75))));
		if (resetSmoothing)
			smoothed = target;
	}

	template <typename Sample>
	void process (const Sample* inL, const Sample* inR, Sample* outL, Sample* outR, int count)
	{
		for (int n = 0; n < count; ++n)
		{
			double left = static_cast<double> (inL[n]);
			double right = static_cast<double> (inR[n]);
			for (int i = 0; i < kBands; ++i)
			{
				if (!(gainDb[i] != 0. && gainDb[i] == gainDb[i]))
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

	Steinberg::Vst::PlugSettings settings;
	double sampleRate;
	double gainDb[kBands] {};
	double target {0.};
	double smoothed {0.};
	double coefA {0.}, coefB {0.};
	double state[2 * kBands][2] {}; // w1, w2

private:
	// Normalised values are limited to 0..1; a NaN counts as the parameter's default.
	static double limited (double value, double fallback)
	{
		return std::isnan (value) ? fallback : std::fmin (std::fmax (value, 0.), 1.);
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
};

} // namespace qxtest
