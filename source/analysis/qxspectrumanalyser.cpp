#include "source/analysis/qxspectrumanalyser.h"

#include "source/analysis/qxanalyserbands.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSlowSeconds = 1.5;
constexpr double kFastSeconds = 0.3;
// Power at the floor, and the power below which an averaged bin is taken as zero (no denormals).
const double kFloorPower = std::pow (10., QXSpectrumAnalyser::kFloorDb / 10.);
constexpr double kNegligiblePower = 1e-30;
// Samples far beyond full scale are clipped, so that no power overflows: +80 dBFS.
constexpr float kLargestSample = 1e4f;

float cleanSample (float x)
{
	if (!std::isfinite (x))
		return 0.f;
	return std::clamp (x, -kLargestSample, kLargestSample);
}

} // namespace

void QXSpectrumAnalyser::prepare (double sampleRate)
{
	size = qxAnalyserFftSize (sampleRate);
	rate = size > 0 ? sampleRate : 0.;
	hop = size / 4;
	fft.prepare (size);
	const auto n = static_cast<size_t> (size);
	window.assign (n, 0.);
	const double pi = std::acos (-1.);
	double sumOfSquares = 0.;
	for (size_t i = 0; i < n; ++i)
	{
		window[i] = 0.5 - 0.5 * std::cos (2. * pi * static_cast<double> (i) / size);
		sumOfSquares += window[i] * window[i];
	}
	// A sine of amplitude A leaves A^2 size sum(w^2) / 4 in its channel's bins of positive frequency,
	// and bins k and size - k of the joint transform hold twice the sum of the two channels' powers:
	// with this scale, the two channels' average sums to A^2, a full-scale sine to 1 (0 dBFS).
	binPower = size > 0 ? 1. / (size * sumOfSquares) : 0.;
	for (auto& channel : history)
		channel.assign (n, 0.f);
	re.assign (n, 0.);
	im.assign (n, 0.);
	average.assign (n / 2, 0.);
	sums.assign (n / 2 + 1, 0.);
	moments.assign (n / 2 + 1, 0.);
	setSpeed (speed);
	reset ();
}

double QXSpectrumAnalyser::sampleRate () const
{
	return rate;
}

double QXSpectrumAnalyser::timeConstant () const
{
	return speed == Speed::fast ? kFastSeconds : kSlowSeconds;
}

void QXSpectrumAnalyser::setSpeed (Speed newSpeed)
{
	speed = newSpeed;
	smoothing = size > 0 ? 1. - std::exp (-hop / (rate * timeConstant ())) : 0.;
}

void QXSpectrumAnalyser::reset ()
{
	for (auto& channel : history)
		std::fill (channel.begin (), channel.end (), 0.f);
	std::fill (average.begin (), average.end (), 0.);
	std::fill (sums.begin (), sums.end (), 0.);
	std::fill (moments.begin (), moments.end (), 0.);
	total = 0.;
	writeIndex = 0;
	sinceFrame = 0;
	silentSeconds = 0.;
}

void QXSpectrumAnalyser::push (const float* left, const float* right, int32_t frames)
{
	if (size == 0 || left == nullptr || frames <= 0)
		return;
	if (right == nullptr)
		right = left;
	silentSeconds = 0.;
	float* const l = history[0].data ();
	float* const r = history[1].data ();
	int32_t done = 0;
	while (done < frames)
	{
		const int32_t run = std::min ({frames - done, hop - sinceFrame, size - writeIndex});
		for (int32_t i = 0; i < run; ++i)
		{
			l[writeIndex + i] = cleanSample (left[done + i]);
			r[writeIndex + i] = cleanSample (right[done + i]);
		}
		done += run;
		writeIndex = (writeIndex + run) & (size - 1);
		sinceFrame += run;
		if (sinceFrame == hop)
		{
			sinceFrame = 0;
			analyseFrame ();
		}
	}
}

void QXSpectrumAnalyser::analyseFrame ()
{
	// The two channels as one complex signal, left real and right imaginary: one transform for
	// both, whose bins k and size - k give the sum of the channels' powers.
	const int32_t mask = size - 1;
	const float* const l = history[0].data ();
	const float* const r = history[1].data ();
	// Written straight to where the transform wants them: in bit-reversed order.
	for (int32_t i = 0; i < size; ++i)
	{
		const int32_t at = (writeIndex + i) & mask;
		const auto to = static_cast<size_t> (fft.reversedIndex (i));
		re[to] = window[static_cast<size_t> (i)] * l[at];
		im[to] = window[static_cast<size_t> (i)] * r[at];
	}
	fft.forwardFromReversed (re.data (), im.data ());
	for (int32_t k = kQXAnalyserFirstBin; k < size / 2; ++k)
	{
		const auto a = static_cast<size_t> (k);
		const auto b = static_cast<size_t> (size - k);
		const double power = (re[a] * re[a] + im[a] * im[a] + re[b] * re[b] + im[b] * im[b]) * binPower;
		const double averaged = average[a] + smoothing * (power - average[a]);
		average[a] = averaged < kNegligiblePower ? 0. : averaged;
	}
	sumUp ();
}

void QXSpectrumAnalyser::sumUp ()
{
	double sum = 0., moment = 0.;
	for (size_t k = 0; k < average.size (); ++k)
	{
		sums[k] = sum;
		moments[k] = moment;
		sum += average[k];
		moment += static_cast<double> (k) * average[k];
	}
	sums[average.size ()] = sum;
	moments[average.size ()] = moment;
	total = sum;
}

void QXSpectrumAnalyser::decay (double seconds)
{
	if (size == 0 || !(seconds > 0.))
		return;
	const double factor = std::exp (-seconds / timeConstant ());
	for (double& power : average)
	{
		power *= factor;
		if (power < kNegligiblePower)
			power = 0.;
	}
	sumUp ();
	// Sound that stopped for longer than a window is forgotten, so that it does not mix with what
	// comes next; a shorter pause leaves the window as it was.
	silentSeconds += seconds;
	if (silentSeconds * rate >= size)
	{
		for (auto& channel : history)
			std::fill (channel.begin (), channel.end (), 0.f);
	}
}

void QXSpectrumAnalyser::levelsDb (const double* frequencies, double* levels, int32_t count) const
{
	for (int32_t i = 0; i < count; ++i)
	{
		const QXAnalyserBand band (frequencies[i], rate);
		levelsDb (&band, levels + i, 1);
	}
}

void QXSpectrumAnalyser::levelsDb (const QXAnalyserBand* bands, double* levels, int32_t count) const
{
	for (int32_t i = 0; i < count; ++i)
	{
		levels[i] = kFloorDb;
		if (size == 0)
			continue;
		const double power = bands[i].sumOf (sums.data (), moments.data ());
		if (power > kFloorPower)
			levels[i] = std::max (kFloorDb, 10. * std::log10 (power));
	}
}

bool QXSpectrumAnalyser::isAtRest () const
{
	// A band weighs no bin more than 1.1 times (where it is narrowest): half the floor in all
	// bins is below the floor in every band.
	return total <= 0.5 * kFloorPower;
}
