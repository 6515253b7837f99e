// Block processing: the plain band-by-band path, the wavefront path over the vector kernels, the
// output level stage, and the clean-up of non-finite state after each block.
#include "source/engine/qxequaliser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Steinberg {
namespace Vst {

namespace {

constexpr double kAntiDenormal = 1e-18;
constexpr int kCoefRows = 5;  // b0, b1, b2, a1, a2
constexpr int kStateRows = 2; // w1, w2

// 1 for an infinity or a NaN (all exponent bits set), else 0; branch-free, so a check of every
// state vectorises.
int nonFinite (double value)
{
	uint64_t bits;
	std::memcpy (&bits, &value, sizeof bits);
	constexpr uint64_t exponent = 0x7ff0000000000000ull;
	return (bits & exponent) == exponent;
}

// Where filter lane `lane` of position p lives in a segment of S vectors.
struct LanePlace
{
	int vector;
	int lane;
};

LanePlace placeOf (int position, int vectors, int channel)
{
	return {position % vectors, 2 * (position / vectors) + channel};
}

} // namespace

void QXEqualiser::runBandFilter (int32_t filterIndex, int32_t count, double* buffer)
{
	const double cb0 = b0[filterIndex], cb1 = b1[filterIndex], cb2 = b2[filterIndex];
	const double ca1 = a1[filterIndex], ca2 = a2[filterIndex];
	double s1 = w1[filterIndex], s2 = w2[filterIndex];
	for (int32_t n = 0; n < count; ++n)
	{
		const double w = (buffer[n] + kAntiDenormal) - (ca2 * s2 + ca1 * s1);
		buffer[n] = (cb0 * w + cb1 * s1) + cb2 * s2;
		s2 = s1;
		s1 = w;
	}
	if (count <= 0)
		return;
	w1[filterIndex] = s1;
	w2[filterIndex] = s2;
}

template <typename Sample>
void QXEqualiser::loadWork (Sample* const* inputs, int32_t offset, int32_t count)
{
	if (!inputs)
	{
		std::fill (workLeft, workLeft + count, 0.);
		std::fill (workRight, workRight + count, 0.);
		return;
	}
	const Sample* inLeft = inputs[0] + offset;
	const Sample* inRight = inputs[1] + offset;
	for (int32_t n = 0; n < count; ++n)
	{
		workLeft[n] = static_cast<double> (inLeft[n]);
		workRight[n] = static_cast<double> (inRight[n]);
	}
}

template <typename Sample>
void QXEqualiser::processPiece (Sample* const* inputs, Sample* const* outputs, int32_t offset, int32_t count)
{
	loadWork (inputs, offset, count);

	for (int band = 0; band < kNumBands; ++band)
	{
		if (!isBandActive (band))
			continue;
		runBandFilter (band, count, workLeft);
		runBandFilter (band + kNumBands, count, workRight);
	}

	Sample* outLeft = outputs[0] + offset;
	Sample* outRight = outputs[1] + offset;
	double gain = smoothedGain;
	for (int32_t n = 0; n < count; ++n)
	{
		gain = levelGain * smoothCoefA + gain * smoothCoefB;
		outLeft[n] = static_cast<Sample> (gain * workLeft[n]);
		outRight[n] = static_cast<Sample> (gain * workRight[n]);
	}
	smoothedGain = gain;
}

template <typename Sample>
void QXEqualiser::processPieceWavefront (Sample* const* inputs, Sample* const* outputs, int32_t offset, int32_t count)
{
	loadWork (inputs, offset, count);
	for (int32_t s = 0; s < segmentCount; ++s)
		kernelInfo.run (segments[s], workLeft, workRight, count);
	applyLevel (outputs[0] + offset, outputs[1] + offset, count);
}

template <typename Sample>
void QXEqualiser::applyLevel (Sample* outLeft, Sample* outRight, int32_t count)
{
	// The smoother's step is a fixed function of the gain alone, so once a step leaves the gain
	// unchanged, every later step does too: from there on the gain is a constant and the loop is
	// free of its chain of dependent steps.
	const double drive = levelGain * smoothCoefA;
	double gain = smoothedGain;
	int32_t n = 0;
	for (; n < count; ++n)
	{
		const double next = drive + gain * smoothCoefB;
		if (next == gain)
			break;
		gain = next;
		outLeft[n] = static_cast<Sample> (gain * workLeft[n]);
		outRight[n] = static_cast<Sample> (gain * workRight[n]);
	}
	const double* left = workLeft;
	const double* right = workRight;
	for (; n < count; ++n)
	{
		outLeft[n] = static_cast<Sample> (gain * left[n]);
		outRight[n] = static_cast<Sample> (gain * right[n]);
	}
	smoothedGain = gain;
}

void QXEqualiser::buildLayout ()
{
	layoutStale = false;
	activeCount = 0;
	for (int band = 0; band < kNumBands; ++band)
		if (isBandActive (band))
			activeBands[activeCount++] = band;
	segmentCount = 0;
	if (activeCount == 0 || !kernelInfo.run)
		return;

	// Balanced segments, each as large as one kernel call may take.
	const int lanes = kernelInfo.lanes;
	const int pairs = lanes / 2;
	const int capacity = kernelInfo.maxVectors * pairs;
	segmentCount = (activeCount + capacity - 1) / capacity;
	double* coefs = packedCoefs;
	double* states = packedStates;
	int first = 0;
	for (int s = 0; s < segmentCount; ++s)
	{
		const int bands = activeCount / segmentCount + (s < activeCount % segmentCount ? 1 : 0);
		const int vectors = (bands + pairs - 1) / pairs;
		segments[s] = {bands, vectors, coefs, states};
		std::fill (coefs, coefs + vectors * kCoefRows * lanes, 0.);
		for (int p = 0; p < bands; ++p)
		{
			for (int channel = 0; channel < 2; ++channel)
			{
				const int filter = activeBands[first + p] + channel * kNumBands;
				const LanePlace at = placeOf (p, vectors, channel);
				double* row = coefs + at.vector * kCoefRows * lanes + at.lane;
				row[0 * lanes] = b0[filter];
				row[1 * lanes] = b1[filter];
				row[2 * lanes] = b2[filter];
				row[3 * lanes] = a1[filter];
				row[4 * lanes] = a2[filter];
			}
		}
		coefs += vectors * kCoefRows * lanes;
		states += vectors * kStateRows * lanes;
		first += bands;
	}
}

void QXEqualiser::packStates ()
{
	const int lanes = kernelInfo.lanes;
	int first = 0;
	for (int s = 0; s < segmentCount; ++s)
	{
		const QXSegment& segment = segments[s];
		// Padding lanes start from zero in every block.
		std::fill (segment.states, segment.states + segment.vectors * kStateRows * lanes, 0.);
		for (int p = 0; p < segment.bands; ++p)
		{
			for (int channel = 0; channel < 2; ++channel)
			{
				const int filter = activeBands[first + p] + channel * kNumBands;
				const LanePlace at = placeOf (p, segment.vectors, channel);
				double* row = segment.states + at.vector * kStateRows * lanes + at.lane;
				row[0] = w1[filter];
				row[lanes] = w2[filter];
			}
		}
		first += segment.bands;
	}
}

void QXEqualiser::unpackStates ()
{
	const int lanes = kernelInfo.lanes;
	int first = 0;
	for (int s = 0; s < segmentCount; ++s)
	{
		const QXSegment& segment = segments[s];
		for (int p = 0; p < segment.bands; ++p)
		{
			for (int channel = 0; channel < 2; ++channel)
			{
				const int filter = activeBands[first + p] + channel * kNumBands;
				const LanePlace at = placeOf (p, segment.vectors, channel);
				const double* row = segment.states + at.vector * kStateRows * lanes + at.lane;
				w1[filter] = row[0];
				w2[filter] = row[lanes];
			}
		}
		first += segment.bands;
	}
}

void QXEqualiser::discardNonFiniteState ()
{
	int bad = nonFinite (smoothedGain);
	for (int f = 0; f < kNumFilters; ++f)
		bad |= nonFinite (w1[f]) | nonFinite (w2[f]);
	if (!bad)
		return;
	for (int f = 0; f < kNumFilters; ++f)
	{
		if (nonFinite (w1[f]) | nonFinite (w2[f]))
			w1[f] = w2[f] = 0.;
	}
	if (nonFinite (smoothedGain))
		smoothedGain = levelGain;
}

template <typename Sample>
void QXEqualiser::processBlock (Sample* const* inputs, Sample* const* outputs, int32_t count)
{
	if (!isActive ())
		return;
	settleBands ();
	// Pieces of the buffers' size, also if the announced maximum changed since activation.
	if (kernel == QXKernel::Plain)
	{
		for (int32_t offset = 0; offset < count; offset += workSize)
			processPiece (inputs, outputs, offset, std::min (workSize, count - offset));
	}
	else
	{
		if (layoutStale)
			buildLayout ();
		packStates ();
		for (int32_t offset = 0; offset < count; offset += workSize)
			processPieceWavefront (inputs, outputs, offset, std::min (workSize, count - offset));
		unpackStates ();
	}
	discardNonFiniteState ();
	ringLeft = inputs ? tail : std::max<int64_t> (ringLeft - count, 0);
}

template <typename Sample>
bool QXEqualiser::processSilence (Sample* const* outputs, int32_t count)
{
	if (!isActive ())
		return false;
	settleBands ();
	if (ringLeft <= 0)
	{
		restFilters ();
		return false;
	}
	processBlock (static_cast<Sample* const*> (nullptr), outputs, count);
	return true;
}

bool QXEqualiser::processSilence32 (float* const* outputs, int32_t count)
{
	return processSilence (outputs, count);
}

bool QXEqualiser::processSilence64 (double* const* outputs, int32_t count)
{
	return processSilence (outputs, count);
}

void QXEqualiser::processBlock32 (float* const* inputs, float* const* outputs, int32_t count)
{
	processBlock (inputs, outputs, count);
}

void QXEqualiser::processBlock64 (double* const* inputs, double* const* outputs, int32_t count)
{
	processBlock (inputs, outputs, count);
}

} // namespace Vst
} // namespace Steinberg
