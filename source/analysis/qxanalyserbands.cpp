#include "source/analysis/qxanalyserbands.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinimumHalfWidthBins = 4.;

const double kPi = std::acos (-1.);
const double kSixthOctave = std::exp2 (1. / 12.) - std::exp2 (-1. / 12.);

// The share of a sine's power that a Hann window leaves in a bin `x` bins from it (x within the main
// lobe, |x| < 2): |W (x)|^2 / 1.5 with W (x) = sinc (x) / (1 - x^2), whose squares sum to 1.5 over
// bins one apart. sin (pi x)^2 is the same for every bin, so the caller gives it.
double hannShare (double x, double sineSquared)
{
	if (std::fabs (x) < 1e-6)
		return 1. / 1.5;
	const double denominator = 1. - x * x;
	if (std::fabs (denominator) < 1e-6)
		return 0.25 / 1.5;
	return sineSquared / (kPi * kPi * x * x * denominator * denominator) / 1.5;
}

} // namespace

int32_t qxAnalyserFftSize (double sampleRate)
{
	if (!(sampleRate > 0.) || !std::isfinite (sampleRate))
		return 0;
	int32_t size = 1024;
	while (size < (1 << 17) && sampleRate / size > 6.)
		size *= 2;
	return size;
}

QXAnalyserBand::QXAnalyserBand (double frequency, double sampleRate)
{
	const int32_t size = qxAnalyserFftSize (sampleRate);
	if (size == 0 || !(frequency > 0.) || !(frequency < sampleRate))
		return;
	binHz = sampleRate / size;
	centre = frequency / binHz;
	halfWidth = std::max (kSixthOctave * centre, kMinimumHalfWidthBins);
	firstBin = std::max (kQXAnalyserFirstBin, static_cast<int32_t> (std::floor (centre - halfWidth)) + 1);
	lastBin = std::min (size / 2 - 1, static_cast<int32_t> (std::ceil (centre + halfWidth)) - 1);
	// What a sine at the centre leaves in the triangle's weights: its main lobe, wherever the centre
	// falls between bins (the window's side lobes hold a thousandth of the power).
	const double sine = std::sin (kPi * (centre - std::floor (centre)));
	double share = 0.;
	for (auto k = static_cast<int32_t> (std::floor (centre)) - 1; k <= static_cast<int32_t> (std::ceil (centre)) + 1;
	     ++k)
	{
		const double x = k - centre;
		if (std::fabs (x) < 2.)
			share += (1. - std::fabs (x) / halfWidth) * hannShare (x, sine * sine);
	}
	scale = 1. / share;
}

double QXAnalyserBand::weight (int32_t bin) const
{
	return std::max (0., 1. - std::fabs (bin - centre) / halfWidth) * scale;
}

double QXAnalyserBand::sumOf (const double* sums, const double* moments) const
{
	if (firstBin > lastBin)
		return 0.;
	// The rising side up to the centre, weight scale (1 - (centre - k) / halfWidth), and the falling
	// side after it, weight scale (1 - (k - centre) / halfWidth): each linear in k.
	const auto middle = std::clamp (static_cast<int32_t> (std::floor (centre)), firstBin - 1, lastBin) + 1;
	const double slope = scale / halfWidth;
	const double rising =
	    (scale - slope * centre) * (sums[middle] - sums[firstBin]) + slope * (moments[middle] - moments[firstBin]);
	const double falling = (scale + slope * centre) * (sums[lastBin + 1] - sums[middle]) -
	                       slope * (moments[lastBin + 1] - moments[middle]);
	return rising + falling;
}

double QXAnalyserBand::widthHz () const
{
	double sum = 0.;
	for (int32_t k = firstBin; k <= lastBin; ++k)
		sum += weight (k);
	return sum * binHz;
}
