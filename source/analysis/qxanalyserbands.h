// How the analyser sizes its FFT and smooths its spectrum, for the analyser and for whoever checks
// what it shows.
//
// The level shown at a frequency is the power in a band around it, in dBFS with a full-scale sine
// at 0 dB: the FFT's bins weighted by a triangle centred on the frequency, a sixth of an octave in
// area (and never narrower than four bins, about 22 Hz, which is where a sixth of an octave is
// narrower than the FFT can resolve: below about 200 Hz), scaled so that a sine reads its power
// exactly at its own frequency, wherever it falls between bins. So a sine reads its level at its
// frequency and peaks there; pink noise reads flat above about 200 Hz; white noise of RMS sigma
// reads 10 log10 (4 sigma^2 B / fs) with B the band's width (`QXAnalyserBand::widthHz`): rising
// 3 dB per octave above about 200 Hz and flat below.
#pragma once

#include <cstdint>

// The FFT's size at a sample rate: the smallest power of two that puts its bins at most 6 Hz apart
// (8192 at 44.1 and 48 kHz, 16384 at 88.2 and 96 kHz, 32768 at 176.4 and 192 kHz), from 1024 to
// 131072; 0 for a rate that is not a positive number.
int32_t qxAnalyserFftSize (double sampleRate);

// The bins shown start at 2: bins 0 and 1 are DC's main lobe (a Hann window's response to DC is
// zero from bin 2 on), so that an offset shows nowhere. 20 Hz is bin 3.4 or higher at every rate.
constexpr int32_t kQXAnalyserFirstBin = 2;

// The weights of the bins summed for the level at one frequency.
class QXAnalyserBand
{
public:
	QXAnalyserBand (double frequency, double sampleRate);
	// The bins with a weight; first > last when there are none.
	int32_t first () const { return firstBin; }
	int32_t last () const { return lastBin; }
	double weight (int32_t bin) const;
	// The weighted sum of per-bin values v from their running sums, in a few operations whatever the
	// band's width: sums[k] = v[0] + ... + v[k - 1], moments[k] = 0 v[0] + 1 v[1] + ... + (k - 1) v[k - 1],
	// both up to k = last () + 1.
	double sumOf (const double* sums, const double* moments) const;
	// The band's width: the sum of its weights in Hz, what white noise's density is multiplied by.
	double widthHz () const;

private:
	double centre {0.};    // in bins
	double halfWidth {1.}; // the triangle's, in bins (its area)
	double scale {0.};     // 1 / what a sine at the centre leaves in the band
	double binHz {0.};
	int32_t firstBin {1};
	int32_t lastBin {0};
};
