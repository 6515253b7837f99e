#include "source/analysis/qxfft.h"

#include <cmath>
#include <utility>

namespace {

// One radix-4 step over `half` points of each of the four quarters a, b, c, d of a block (see
// QXFft::forward). The quarters never overlap one another or the twiddles, which lets the compiler
// do several k at once, each k's arithmetic as written.
#if defined(__GNUC__)
#define QX_RESTRICT __restrict__
#else
#define QX_RESTRICT
#endif
inline void radix4 (double* QX_RESTRICT ar, double* QX_RESTRICT ai, double* QX_RESTRICT br, double* QX_RESTRICT bi,
                    double* QX_RESTRICT cr, double* QX_RESTRICT ci, double* QX_RESTRICT dr, double* QX_RESTRICT di,
                    const double* QX_RESTRICT w1r, const double* QX_RESTRICT w1i, const double* QX_RESTRICT w2r,
                    const double* QX_RESTRICT w2i, int32_t half)
{
	for (int32_t k = 0; k < half; ++k)
	{
		const double tbr = br[k] * w1r[k] - bi[k] * w1i[k];
		const double tbi = br[k] * w1i[k] + bi[k] * w1r[k];
		const double tdr = dr[k] * w1r[k] - di[k] * w1i[k];
		const double tdi = dr[k] * w1i[k] + di[k] * w1r[k];
		const double a1r = ar[k] + tbr, a1i = ai[k] + tbi;
		const double b1r = ar[k] - tbr, b1i = ai[k] - tbi;
		const double c1r = cr[k] + tdr, c1i = ci[k] + tdi;
		const double d1r = cr[k] - tdr, d1i = ci[k] - tdi;
		const double tcr = c1r * w2r[k] - c1i * w2i[k];
		const double tci = c1r * w2i[k] + c1i * w2r[k];
		// (d1 w2) (-i) = (im, -re) of d1 w2
		const double ur = d1r * w2r[k] - d1i * w2i[k];
		const double ui = d1r * w2i[k] + d1i * w2r[k];
		const double tmr = ui, tmi = -ur;
		ar[k] = a1r + tcr;
		ai[k] = a1i + tci;
		cr[k] = a1r - tcr;
		ci[k] = a1i - tci;
		br[k] = b1r + tmr;
		bi[k] = b1i + tmi;
		dr[k] = b1r - tmr;
		di[k] = b1i - tmi;
	}
}

// The radix-4 passes from blocks of 4 `half` points up, over the twiddle tables.
inline void passes (double* re, double* im, int32_t n, int32_t half, const double* twiddleRe, const double* twiddleIm)
{
	for (; 4 * half <= n; half *= 4)
	{
		// The first stage joins halves of `half` points with w1 = e^(-2 pi i k / (2 half)), the
		// second halves of 2 half points with w2 = e^(-2 pi i k / (4 half)) and, for the odd
		// quarter, w2 times -i.
		const double* w1r = twiddleRe + half;
		const double* w1i = twiddleIm + half;
		const double* w2r = twiddleRe + 2 * half;
		const double* w2i = twiddleIm + 2 * half;
		for (int32_t start = 0; start < n; start += 4 * half)
		{
			double* ar = re + start;
			double* ai = im + start;
			double* br = ar + half;
			double* bi = ai + half;
			double* cr = br + half;
			double* ci = bi + half;
			double* dr = cr + half;
			double* di = ci + half;
			radix4 (ar, ai, br, bi, cr, ci, dr, di, w1r, w1i, w2r, w2i, half);
		}
	}
}

void passesPlain (double* re, double* im, int32_t n, int32_t half, const double* twiddleRe, const double* twiddleIm)
{
	passes (re, im, n, half, twiddleRe, twiddleIm);
}

#if defined(__x86_64__) || defined(__i386__)
// The same compiled for AVX2 (four k at once; no multiply-add is fused, as AVX2 alone has none).
__attribute__ ((target ("avx2"))) void passesAvx2 (double* re, double* im, int32_t n, int32_t half,
                                                   const double* twiddleRe, const double* twiddleIm)
{
	passes (re, im, n, half, twiddleRe, twiddleIm);
}
#endif

} // namespace

void QXFft::prepare (int32_t size, bool widestVectors)
{
	runPasses = passesPlain;
#if defined(__x86_64__) || defined(__i386__)
	__builtin_cpu_init ();
	if (widestVectors && __builtin_cpu_supports ("avx2"))
		runPasses = passesAvx2;
#endif
	points = 0;
	reversedOf.clear ();
	swaps.clear ();
	twiddleRe.clear ();
	twiddleIm.clear ();
	if (size < 2 || size > (1 << 24) || (size & (size - 1)) != 0)
		return;
	points = size;
	int32_t bits = 0;
	while ((1 << bits) < size)
		++bits;
	oddStages = bits % 2 == 1;
	reversedOf.resize (static_cast<size_t> (size));
	for (int32_t i = 0; i < size; ++i)
	{
		int32_t r = 0;
		for (int32_t b = 0; b < bits; ++b)
			r |= ((i >> b) & 1) << (bits - 1 - b);
		reversedOf[static_cast<size_t> (i)] = r;
		if (r > i)
		{
			swaps.push_back (i);
			swaps.push_back (r);
		}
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
	// The pairs that trade places, without a test for each index (which the processor cannot
	// predict).
	for (size_t p = 0; p < swaps.size (); p += 2)
	{
		const int32_t i = swaps[p];
		const int32_t j = swaps[p + 1];
		std::swap (re[i], re[j]);
		std::swap (im[i], im[j]);
	}
	forwardFromReversed (re, im);
}

void QXFft::forwardFromReversed (double* re, double* im) const
{
	const int32_t n = points;
	// Two radix-2 stages at a time (radix 2^2): a quarter fewer multiplications and half the passes
	// over the data. With an odd number of stages, the first is done alone: butterflies of two with
	// the twiddle 1.
	int32_t half = 1;
	if (oddStages)
	{
		for (int32_t i = 0; i + 1 < n; i += 2)
		{
			const double ar = re[i], ai = im[i], br = re[i + 1], bi = im[i + 1];
			re[i] = ar + br;
			im[i] = ai + bi;
			re[i + 1] = ar - br;
			im[i + 1] = ai - bi;
		}
		half = 2;
	}
	runPasses (re, im, n, half, twiddleRe.data (), twiddleIm.data ());
}
