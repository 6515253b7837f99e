// The wavefront kernel, written once over a vector type `T` that each instruction set's translation
// unit supplies (see qxkernel_*.cpp). Include it only there. Everything here has internal linkage,
// so no function compiled for one instruction set can stand in for another's at link time.
//
// `T` provides: V (a vector of kLanes doubles), M (a lane mask), kLanes, kMaxVectors, and
// load/store (any alignment), zero, set1, add, sub, mul, between (t >= first && t <= last per lane),
// select (mask ? a : b per lane), shiftIn (lanes 0, 1 from two doubles, lanes 2.. from lanes
// 0.. of a vector), and Pick, pick (pair) and storePair (pick, v, left, right), which store lanes
// 2 * pair and 2 * pair + 1 of v.
//
// Layout: with S vectors and Q = kLanes / 2 lane pairs, band p of the segment sits in vector
// p % S, pair m = p / S, and works on sample t - lag at step t, lag = p % S + m * (S + D). Vector k
// takes its input from vector k - 1 of the step before; vector 0 takes the new sample into pair 0
// and, into pair m, the output of pair m - 1 of the last vector D + 1 steps before. The extra lag D
// stretches that loop over more steps when there are few vectors, so that it is not the longest
// chain of dependent operations.
#pragma once

#include "source/engine/qxkernel.h"

#include <cstdint>

namespace Steinberg {
namespace Vst {
namespace QXWavefront {
namespace {

constexpr double kAntiDenormal = 1e-18;

constexpr int extraLag (int pairs, int vectors)
{
	if (pairs == 1)
		return 0; // no loop: vector 0 only takes the new sample
	return vectors <= 2 ? 2 : vectors == 3 ? 1 : 0;
}

template <class T, int S>
class Segment
{
public:
	using V = typename T::V;
	static constexpr int L = T::kLanes;
	static constexpr int Q = L / 2;
	static constexpr int D = extraLag (Q, S);

	Segment (const QXSegment& segment, double* leftBuffer, double* rightBuffer, int32_t sampleCount)
	: coefs (segment.coefs), left (leftBuffer), right (rightBuffer), count (sampleCount)
	{
		const int lastBand = segment.bands - 1;
		outVector = lastBand % S;
		outPair = lastBand / S;
		outLag = outVector + outPair * (S + D);
		pick = T::pick (outPair);
#pragma GCC unroll 8
		for (int k = 0; k < S; ++k)
		{
			w1[k] = T::load (segment.states + (2 * k) * L);
			w2[k] = T::load (segment.states + (2 * k + 1) * L);
			y[k] = T::zero ();
			for (int lane = 0; lane < L; ++lane)
			{
				const int pair = lane / 2;
				const bool real = k + pair * S <= lastBand;
				const double lag = k + pair * (S + D);
				// Padding lanes are never held: they carry nothing that a real band reads.
				first[k][lane] = real ? lag : -1.;
				last[k][lane] = real ? lag + (count - 1) : 2147483647.;
			}
		}
#pragma GCC unroll 4
		for (int d = 0; d <= D; ++d)
			history[d] = T::zero ();
	}

	void run (double* states)
	{
		const int32_t steps = count + outLag;
		int32_t t = 0;
		// Head: some bands have not reached sample 0 yet.
		for (; t < outLag; ++t)
			step<true> (t);
		// Body: every band is inside the block.
		for (; t < count; ++t)
			step<false> (t);
		// Tail: the early bands have finished, the late ones catch up.
		for (; t < steps; ++t)
			step<true> (t);
#pragma GCC unroll 8
		for (int k = 0; k < S; ++k)
		{
			T::store (states + (2 * k) * L, w1[k]);
			T::store (states + (2 * k + 1) * L, w2[k]);
		}
	}

private:
	template <bool Edge>
	[[gnu::always_inline]] inline void step (int32_t t)
	{
		const bool hasInput = !Edge || t < count;
		const double inLeft = hasInput ? left[t] : 0.;
		const double inRight = hasInput ? right[t] : 0.;
		const V input = T::shiftIn (history[D], inLeft, inRight);
		const V offset = T::set1 (kAntiDenormal);
		V now;
		if constexpr (Edge)
			now = T::set1 (static_cast<double> (t));

#pragma GCC unroll 8
		// Descending, so that vector k still sees the output of vector k - 1 from the step before.
		for (int k = S - 1; k >= 0; --k)
		{
			const double* c = coefs + k * 5 * L;
			const V x = k == 0 ? input : y[k - 1];
			const V w = T::sub (T::add (x, offset),
			                    T::add (T::mul (T::load (c + 4 * L), w2[k]), T::mul (T::load (c + 3 * L), w1[k])));
			y[k] = T::add (T::add (T::mul (T::load (c), w), T::mul (T::load (c + L), w1[k])),
			               T::mul (T::load (c + 2 * L), w2[k]));
			if constexpr (Edge)
			{
				// A band outside the block keeps its state.
				const typename T::M active = T::between (now, T::load (first[k]), T::load (last[k]));
				w2[k] = T::select (active, w1[k], w2[k]);
				w1[k] = T::select (active, w, w1[k]);
			}
			else
			{
				w2[k] = w1[k];
				w1[k] = w;
			}
			if (k == outVector && (!Edge || t >= outLag))
				T::storePair (pick, y[k], left + (t - outLag), right + (t - outLag));
		}
#pragma GCC unroll 4
		for (int d = D; d > 0; --d)
			history[d] = history[d - 1];
		history[0] = y[S - 1];
	}

	const double* coefs;
	double* left;
	double* right;
	int32_t count;
	int outVector {0};
	int outPair {0};
	int32_t outLag {0};

	V y[S];
	V w1[S];
	V w2[S];
	V history[D + 1];
	alignas (64) double first[S][L];
	alignas (64) double last[S][L];
	typename T::Pick pick;
};

template <class T, int S>
void runSegment (const QXSegment& segment, double* left, double* right, int32_t count)
{
	Segment<T, S> wave (segment, left, right, count);
	wave.run (segment.states);
}

// One entry for every vector count the instruction set allows.
template <class T>
void run (const QXSegment& segment, double* left, double* right, int32_t count)
{
	if (count <= 0 || segment.bands <= 0)
		return;
	static_assert (T::kMaxVectors <= 8, "segments are unrolled up to eight vectors");
	switch (segment.vectors)
	{
		case 1: return runSegment<T, 1> (segment, left, right, count);
		case 2:
			if constexpr (T::kMaxVectors >= 2)
				return runSegment<T, 2> (segment, left, right, count);
			break;
		case 3:
			if constexpr (T::kMaxVectors >= 3)
				return runSegment<T, 3> (segment, left, right, count);
			break;
		case 4:
			if constexpr (T::kMaxVectors >= 4)
				return runSegment<T, 4> (segment, left, right, count);
			break;
		case 5:
			if constexpr (T::kMaxVectors >= 5)
				return runSegment<T, 5> (segment, left, right, count);
			break;
		case 6:
			if constexpr (T::kMaxVectors >= 6)
				return runSegment<T, 6> (segment, left, right, count);
			break;
		case 7:
			if constexpr (T::kMaxVectors >= 7)
				return runSegment<T, 7> (segment, left, right, count);
			break;
		case 8:
			if constexpr (T::kMaxVectors >= 8)
				return runSegment<T, 8> (segment, left, right, count);
			break;
		default: break;
	}
}

} // namespace
} // namespace QXWavefront
} // namespace Vst
} // namespace Steinberg
