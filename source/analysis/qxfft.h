// A complex FFT of a power-of-two size (radix 2, two stages at a time; decimation in time) over split real and imaginary
// arrays, for the analyser. Tables are made once by prepare; a transform allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

class QXFft
{
public:
	// Makes the tables for `size` points (a power of two from 2 to 2^24; anything else leaves it empty).
	void prepare (int32_t size);
	int32_t size () const { return points; }
	// In place: X[k] = sum over n of x[n] e^(-2 pi i k n / size).
	void forward (double* re, double* im) const;

private:
	int32_t points {0};
	bool oddStages {false};
	std::vector<int32_t> reversed; // bit-reversed index of each index
	// The twiddles e^(-2 pi i k / (2 half)) of the stage that joins halves of `half` points, at
	// [half + k] for k < half: each stage reads its own run in order.
	std::vector<double> twiddleRe;
	std::vector<double> twiddleIm;
};
