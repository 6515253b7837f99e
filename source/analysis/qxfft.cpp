#include "source/analysis/qxfft.h"

#include <cmath>
#include <utility>

void QXFft::prepare (int32_t size)
{
	points = 0;
	reversed.clear ();
	twiddleRe.clear ();
	twiddleIm.clear ();
	if (size < 2 || size > (1 << 24) || (size & (size - 1)) != 0)
		return;
	points = size;
	int32_t bits = 0;
	while ((1 << bits) < size)
		++bits;
	reversed.resize (static_cast<size_t> (size));
	for (int32_t i = 0; i < size; ++i)
	{
		int32_t r = 0;
		for (int32_t b = 0; b < bits; ++b)
			r |= ((i >> b) & 1) << (bits - 1 - b);
		reversed[static_cast<size_t> (i)] = r;
	}
	// Each twiddle from its own angle, not by recurrence, so that large sizes stay accurate.
	const double pi = std::acos (-1.);
	twiddleRe.assign (static_cast<size_t> (size), 0.);
	twiddleIm.assign (static_cast<size_t> (size), 0.);
	for (int32_t half = 1; half < size; half *= 2)
		for (int32_t k = 0; k < half; ++k)
		{
			const double angle = pi * k / half;
			twiddleRe[static_cast<size_t> (half + k)] = std::cos (angle);
			twiddleIm[static_cast<size_t> (half + k)] = -std::sin (angle);
		}
}

void QXFft::forward (double* re, double* im) const
{
	const int32_t n = points;
	for (int32_t i = 0; i < n; ++i)
	{
		const int32_t j = reversed[static_cast<size_t> (i)];
		if (j > i)
		{
			std::swap (re[i], re[j]);
			std::swap (im[i], im[j]);
		}
	}
	// First stage: butterflies of two with the twiddle 1.
	for (int32_t i = 0; i + 1 < n; i += 2)
	{
		const double ar = re[i], ai = im[i], br = re[i + 1], bi = im[i + 1];
		re[i] = ar + br;
		im[i] = ai + bi;
		re[i + 1] = ar - br;
		im[i + 1] = ai - bi;
	}
	for (int32_t half = 2; half < n; half *= 2)
	{
		const double* wr = twiddleRe.data () + half;
		const double* wi = twiddleIm.data () + half;
		for (int32_t start = 0; start < n; start += 2 * half)
		{
			double* r0 = re + start;
			double* i0 = im + start;
			double* r1 = r0 + half;
			double* i1 = i0 + half;
			for (int32_t k = 0; k < half; ++k)
			{
				const double tr = r1[k] * wr[k] - i1[k] * wi[k];
				const double ti = r1[k] * wi[k] + i1[k] * wr[k];
				r1[k] = r0[k] - tr;
				i1[k] = i0[k] - ti;
				r0[k] += tr;
				i0[k] += ti;
			}
		}
	}
}
