// The analyser's FFT against a direct DFT, at every size the analyser could use up to a few
// thousand points, on random complex input.
#include "source/analysis/qxfft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// X[k] = sum x[n] e^(-2 pi i k n / N) in long double, the angle reduced exactly (k n mod N).
void directDft (const std::vector<double>& re, const std::vector<double>& im, std::vector<long double>& outRe,
                std::vector<long double>& outIm)
{
	const auto n = static_cast<long long> (re.size ());
	const long double pi = std::acos (-1.L);
	std::vector<long double> cosine (re.size ()), sine (re.size ());
	for (long long m = 0; m < n; ++m)
	{
		cosine[static_cast<size_t> (m)] = std::cos (2.L * pi * m / n);
		sine[static_cast<size_t> (m)] = -std::sin (2.L * pi * m / n);
	}
	outRe.assign (re.size (), 0.L);
	outIm.assign (re.size (), 0.L);
	for (long long k = 0; k < n; ++k)
		for (long long t = 0; t < n; ++t)
		{
			const auto m = static_cast<size_t> ((k * t) % n);
			const long double c = cosine[m], s = sine[m];
			outRe[static_cast<size_t> (k)] += re[static_cast<size_t> (t)] * c - im[static_cast<size_t> (t)] * s;
			outIm[static_cast<size_t> (k)] += re[static_cast<size_t> (t)] * s + im[static_cast<size_t> (t)] * c;
		}
}

TEST (Fft, EqualsTheDirectDftAtEverySize)
{
	std::mt19937 random (19);
	std::uniform_real_distribution<double> value (-1., 1.);
	for (int32_t size = 2; size <= 4096; size *= 2)
	{
		QXFft fft;
		fft.prepare (size);
		ASSERT_EQ (fft.size (), size);
		std::vector<double> re (static_cast<size_t> (size)), im (static_cast<size_t> (size));
		for (size_t i = 0; i < re.size (); ++i)
		{
			re[i] = value (random);
			im[i] = value (random);
		}
		std::vector<long double> wantRe, wantIm;
		directDft (re, im, wantRe, wantIm);
		fft.forward (re.data (), im.data ());
		// Rounding grows with log2 N; the bound is relative to the transform's RMS (sqrt N here).
		double worst = 0.;
		for (size_t k = 0; k < re.size (); ++k)
			worst = std::fmax (worst, static_cast<double> (std::hypot (re[k] - wantRe[k], im[k] - wantIm[k])));
		EXPECT_LT (worst / std::sqrt (size), 1e-14) << size;
	}
}

TEST (Fft, ImpulseAndSinusoidLandWhereTheyShould)
{
	// Catches a conjugated or permuted transform, which a round trip would not.
	constexpr int32_t size = 64;
	QXFft fft;
	fft.prepare (size);
	std::vector<double> re (size, 0.), im (size, 0.);
	re[1] = 1.; // e^(-2 pi i k / N)
	fft.forward (re.data (), im.data ());
	const double pi = std::acos (-1.);
	for (int32_t k = 0; k < size; ++k)
	{
		EXPECT_NEAR (re[static_cast<size_t> (k)], std::cos (2. * pi * k / size), 1e-14) << k;
		EXPECT_NEAR (im[static_cast<size_t> (k)], -std::sin (2. * pi * k / size), 1e-14) << k;
	}
	// e^(+2 pi i 5 n / N) puts everything into bin 5.
	for (int32_t n = 0; n < size; ++n)
	{
		re[static_cast<size_t> (n)] = std::cos (2. * pi * 5 * n / size);
		im[static_cast<size_t> (n)] = std::sin (2. * pi * 5 * n / size);
	}
	fft.forward (re.data (), im.data ());
	for (int32_t k = 0; k < size; ++k)
		EXPECT_NEAR (std::hypot (re[static_cast<size_t> (k)], im[static_cast<size_t> (k)]), k == 5 ? size : 0., 1e-12)
		    << k;
}

// The plain and the vector passes, and input the caller put in bit-reversed order itself, give the
// same transform to the bit, at sizes with an odd and an even number of stages.
TEST (Fft, EveryWayToTheTransformGivesTheSameBits)
{
	std::mt19937 random (7);
	std::uniform_real_distribution<double> value (-1., 1.);
	for (int32_t size : {2, 8, 16, 512, 8192})
	{
		std::vector<double> re (static_cast<size_t> (size)), im (re.size ());
		for (size_t i = 0; i < re.size (); ++i)
			re[i] = value (random), im[i] = value (random);
		QXFft plain, widest;
		plain.prepare (size, false);
		widest.prepare (size);
		std::vector<double> plainRe = re, plainIm = im, widestRe = re, widestIm = im;
		plain.forward (plainRe.data (), plainIm.data ());
		widest.forward (widestRe.data (), widestIm.data ());
		std::vector<double> orderedRe (re.size ()), orderedIm (re.size ());
		for (int32_t n = 0; n < size; ++n)
		{
			orderedRe[static_cast<size_t> (widest.reversedIndex (n))] = re[static_cast<size_t> (n)];
			orderedIm[static_cast<size_t> (widest.reversedIndex (n))] = im[static_cast<size_t> (n)];
		}
		widest.forwardFromReversed (orderedRe.data (), orderedIm.data ());
		for (size_t k = 0; k < re.size (); ++k)
		{
			ASSERT_EQ (plainRe[k], widestRe[k]) << "size " << size << ", bin " << k;
			ASSERT_EQ (plainIm[k], widestIm[k]) << "size " << size << ", bin " << k;
			ASSERT_EQ (orderedRe[k], widestRe[k]) << "size " << size << ", bin " << k;
			ASSERT_EQ (orderedIm[k], widestIm[k]) << "size " << size << ", bin " << k;
		}
	}
}

TEST (Fft, SizesThatAreNoPowerOfTwoLeaveItEmpty)
{
	for (int32_t size : {0, 1, 3, 6000, -8, (1 << 25)})
	{
		QXFft fft;
		fft.prepare (size);
		EXPECT_EQ (fft.size (), 0) << size;
	}
}

} // namespace
