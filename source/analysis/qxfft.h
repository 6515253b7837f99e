// A complex FFT of a power-of-two size (radix 2, two stages at a time; decimation in time) over split real and imaginary
// arrays, for the analyser. Tables are made once by prepare; a transform allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class QXFft
{
public:
	// Makes the tables for `size` points (a power of two from 2 to 2^24; anything else leaves it empty).
	// Transforms use the widest vectors the processor has unless told not to; the results are the
	// same to the bit.
	void prepare (int32_t size, bool widestVectors = true);
	int32_t size () const { return points; }
	// In place: X[k] = sum over n of x[n] e^(-2 pi i k n / size).
	void forward (double* re, double* im) const;
	// The same for input that the caller has already put in bit-reversed order: x[n] at
	// reversedIndex (n) (cheaper while the caller writes it anyway).
	void forwardFromReversed (double* re, double* im) const;
	int32_t reversedIndex (int32_t n) const { return reversedOf[static_cast<size_t> (n)]; }

private:
	using Passes = void (*) (double* re, double* im, int32_t n, int32_t half, const double* twiddleRe,
	                         const double* twiddleIm);

	Passes runPasses {nullptr};
	int32_t points {0};
	bool oddStages {false};
	std::vector<int32_t> reversedOf; // the bit-reversed index of each index
	std::vector<int32_t> swaps;      // the pairs of an index and its bit reversal, the index the smaller
	// The twiddles e^(-2 pi i k / (2 half)) of the stage that joins halves of `half` points, at
	// [half + k] for k < half: each stage reads its own run in order.
	std::vector<double> twiddleRe;
	std::vector<double> twiddleIm;
};
