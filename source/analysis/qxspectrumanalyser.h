// The analyser's arithmetic, free of the SDK and the toolkit: a windowed, overlapped FFT of the
// stereo sound, power averaged over time and smoothed on a fractional-octave scale for display.
// A full-scale sine reads 0 dBFS at its frequency. Main thread only.
#pragma once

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
	// True when everything has fallen to the floor: nothing left to draw.
	bool isAtRest () const;

private:
	std::vector<double> window;
};
