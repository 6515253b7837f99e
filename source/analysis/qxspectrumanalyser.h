// The analyser's arithmetic, free of the SDK and the toolkit: a windowed, overlapped FFT of the
// stereo sound, power averaged over time and smoothed on a fractional-octave scale for display.
// A full-scale sine reads 0 dBFS at its frequency. Main thread only.
#pragma once

#include "source/analysis/qxanalyserbands.h"
#include "source/analysis/qxfft.h"

#include <cstdint>
#include <vector>

class QXSpectrumAnalyser
{
public:
	enum class Speed
	{
		slow,
		fast
	};
	// The level shown for no sound at all.
	static constexpr double kFloorDb = -120.;

	// Sizes everything for a sample rate (allocates) and starts from silence.
	void prepare (double sampleRate);
	double sampleRate () const;
	void setSpeed (Speed speed);
	// Starts from silence again.
	void reset ();
	// Feeds stereo samples; the two channels' powers are averaged.
	void push (const float* left, const float* right, int32_t frames);
	// Lets the averaged spectrum fall as if this much silence had been pushed (no data arrived).
	void decay (double seconds);
	// The smoothed level in dBFS at each of `count` frequencies (Hz), never below kFloorDb.
	void levelsDb (const double* frequencies, double* levels, int32_t count) const;
	// The same at the centres of bands made for this analyser's rate, made once for many calls.
	void levelsDb (const QXAnalyserBand* bands, double* levels, int32_t count) const;
	// True when everything has fallen to the floor: nothing left to draw.
	bool isAtRest () const;

private:
	void analyseFrame ();
	void sumUp ();
	double timeConstant () const;

	std::vector<double> window; // periodic Hann, one FFT long
	QXFft fft;
	double rate {0.};
	int32_t size {0};     // FFT points; 0 until prepared for a usable rate
	int32_t hop {0};      // frames between FFTs (a quarter of the size: 75 % overlap)
	double binPower {0.}; // bin power to full-scale-sine units: 1 / (size * sum of window^2)
	Speed speed {Speed::slow};
	double smoothing {0.};         // weight of each new frame in the running average
	std::vector<float> history[2]; // the last `size` frames of each channel, circular
	int32_t writeIndex {0};        // where the next frame goes: also the oldest frame
	int32_t sinceFrame {0};        // frames pushed since the last FFT
	double silentSeconds {0.};     // time decayed since the last push
	std::vector<double> re, im;    // the FFT's work arrays
	std::vector<double> average;   // averaged power of bins 0 to size / 2 - 1 (those shown: from 2)
	std::vector<double> sums;      // running sums of `average`, for the bands (QXAnalyserBand::sumOf)
	std::vector<double> moments;   // running sums of k average[k]
	double total {0.};             // sum of `average` over the bins shown: bounds every band
};
