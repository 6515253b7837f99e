// The equaliser engine: 31 peaking band filters per channel in series, then a smoothed output
// gain. All arithmetic is in double precision whatever the host's sample size.
//
// Per-filter data are parallel arrays indexed by filter number: filter f (0..30) is band f of the
// left channel, filter f + 31 band f of the right channel. The engine knows nothing of the VST 3
// SDK; the processor forwards to it.
#pragma once

#include "source/engine/qxbanddesign.h"
#include "source/engine/qxbands.h"
#include "source/engine/qxkernel.h"
#include "source/engine/plugsettings.h"

#include <cstdint>
#include <memory>

namespace Steinberg {
namespace Vst {

class QXEqualiser
{
public:
	static constexpr int kNumBands = QXBands::kNumBands;
	static constexpr int kNumFilters = QXBands::kNumFilters;
	static constexpr double kDefaultSampleRate = 44100.;
	static constexpr double kSmoothingTimeMs = 5.;
	// Far above any real rate; beyond about 10^8 Hz the designs lose precision and can turn unstable.
	static constexpr double kMaxSampleRate = 1e7;

	QXEqualiser ();

	// Back to the state of a newly initialised processor: 44.1 kHz, no block size, no work
	// buffers, all gains, coefficients, states and the smoother at zero.
	void reset ();

	// Takes effect at the next activation. A sample rate that is not a positive number up to
	// kMaxSampleRate changes nothing (the filters keep the last valid rate) and returns false.
	bool setProcessing (double newSampleRate, int32_t newMaxBlockSize);
	static bool isUsableSampleRate (double rate) { return rate > 0. && rate <= kMaxSampleRate; }

	// Chooses the kernel that runs the band filters; returns false, keeping the current one, when
	// this processor cannot run it. A new engine uses qxDefaultKernel (), normally the fastest.
	// With the plain kernel the engine also redesigns every active band at each updateFilters
	// call, as the reference the others are compared with.
	bool setKernel (QXKernel newKernel);
	QXKernel getKernel () const { return kernel; }

	// Clears the filter states, allocates zeroed work buffers of maxBlockSize samples, computes the
	// smoother and designs every filter with the smoothed gain at its target. Returns false, and
	// holds no buffers, when the buffers cannot be allocated.
	bool activate (const PlugSettings& settings);
	// Releases the work buffers; coefficients and states stay.
	void deactivate ();
	bool isActive () const { return workLeft != nullptr; }

	// Band gains, coefficients of every active band and the level's target gain from `settings`
	// (normalised values limited to 0..1, a NaN counting as the parameter's default). Only bands
	// whose value changed since the last call are looked at (all of them after a rate change), and
	// a band whose gain and sample rate are those of its last design keeps its coefficients, which
	// a new design would reproduce bit for bit; likewise the level's gain. The next block clears
	// the states of the bands it skips (see settleBands).
	void updateFilters (const PlugSettings& settings, bool resetSmoothing);
	// Writes the coefficients of one filter; a degenerate design leaves them as they were.
	void designBandFilter (int32_t filterIndex, double gainDb, int16_t centreHz, double bandwidthHz, double rate);
	// Runs one filter over a buffer in place, direct form II.
	void runBandFilter (int32_t filterIndex, int32_t count, double* buffer);

	// Equalise a stereo block (channel 0 left, 1 right). Input and output may be the same memory.
	// Blocks longer than the work buffers are processed in pieces; the engine must be active.
	// After the block, a filter whose state is no longer finite (a NaN or infinite input) starts
	// again from zero, and a smoothed gain that is not finite from its target.
	void processBlock32 (float* const* inputs, float* const* outputs, int32_t count);
	void processBlock64 (double* const* inputs, double* const* outputs, int32_t count);

	// A block of host-flagged silent input: zeros, whatever the buffers hold. While the filters
	// may still ring (see ringSamplesLeft) the zeros are equalised like any block, so the output
	// continues the filters' own tail; after that the filters come to rest, nothing is computed
	// and the result is false: the caller fills the output with zeros and flags it silent.
	bool processSilence32 (float* const* outputs, int32_t count);
	bool processSilence64 (double* const* outputs, int32_t count);

	// Clears the states of every band filter, which then start again from rest; the level
	// smoother is left as it is. Nothing rings afterwards.
	void restFilters ();

	// Samples the filters may still ring above QXTail::kThreshold with silent input: the tail of
	// the current rate (tailSamples) after each block of audio, and again when a block finds a
	// band's gain changed while they ring; counted down by silent blocks, 0 once they rest.
	int64_t ringSamplesLeft () const { return ringLeft; }
	// QXTail::samples at the current sample rate.
	int64_t tailSamples () const { return tail; }

	// Whether band i takes part in processing (a non-zero, non-NaN gain).
	bool isBandActive (int band) const
	{
		const double gain = bandGainDb[band];
		return gain == gain && gain != 0.;
	}

	// --- state, readable for tests and benchmarks --------------------------------------------
	double sampleRate {kDefaultSampleRate};
	int32_t maxBlockSize {0};

	double bandGainDb[kNumBands] {};
	double levelGain {0.};

	alignas (64) double b0[kNumFilters] {};
	alignas (64) double b1[kNumFilters] {};
	alignas (64) double b2[kNumFilters] {};
	alignas (64) double a1[kNumFilters] {};
	alignas (64) double a2[kNumFilters] {};
	alignas (64) double w1[kNumFilters] {};
	alignas (64) double w2[kNumFilters] {};

	double smoothingTimeMs {kSmoothingTimeMs};
	double smoothCoefA {0.}; // weight of the target gain, 1 - e
	double smoothCoefB {0.}; // weight of the previous smoothed gain, e
	double smoothedGain {0.};

private:
	template <typename Sample>
	void processBlock (Sample* const* inputs, Sample* const* outputs, int32_t count);
	template <typename Sample>
	bool processSilence (Sample* const* outputs, int32_t count);
	// Copies samples offset .. offset + count - 1 of both input channels into the work buffers;
	// zeros without inputs.
	template <typename Sample>
	void loadWork (Sample* const* inputs, int32_t offset, int32_t count);
	template <typename Sample>
	void processPiece (Sample* const* inputs, Sample* const* outputs, int32_t offset, int32_t count);
	template <typename Sample>
	void processPieceWavefront (Sample* const* inputs, Sample* const* outputs, int32_t offset, int32_t count);
	template <typename Sample>
	void applyLevel (Sample* outLeft, Sample* outRight, int32_t count);

	void updateBand (int band, double normalised, bool designAlways);
	void restBand (int band);
	// At the start of every block, after gains changed: a band the block skips holds no state, so
	// it starts from rest when it is active again; gains other than those of the last block
	// while the filters ring start the count of their tail anew.
	void settleBands ();
	void storeCoefficients (int32_t filterIndex, const QXBiquadCoefficients& c);
	void forgetDesigns ();
	void buildLayout ();
	void packStates ();
	void unpackStates ();
	void discardNonFiniteState ();

	std::unique_ptr<double[]> workLeftStorage;
	std::unique_ptr<double[]> workRightStorage;

	QXKernel kernel {QXKernel::Plain};
	QXKernelInfo kernelInfo {};

	// The band values of the last updateFilters call and the rate their gains belong to; a band
	// is stale when something else wrote its coefficients.
	double bandsSeen[kNumBands] {};
	bool bandStale[kNumBands] {};
	double bandsRate;
	// What each band was last designed for, so that an unchanged band is not designed again.
	double designedGainDb[kNumBands];
	double designedRate[kNumBands];
	bool designedValid[kNumBands];
	double levelGainFor; // the limited normalised level that levelGain belongs to

	// The active bands laid out for the vector kernel, rebuilt when coefficients or the set of
	// active bands change. Every vector holds at least one band, so 31 vectors always suffice.
	static constexpr int kMaxLanes = 8;
	bool layoutStale {true};
	int32_t activeCount {0};
	int32_t activeBands[kNumBands] {};
	int32_t segmentCount {0};
	QXSegment segments[kNumBands];
	alignas (64) double packedCoefs[kNumBands * 5 * kMaxLanes];
	alignas (64) double packedStates[kNumBands * 2 * kMaxLanes];
	// Samples the work buffers hold: maxBlockSize as it was at activation.
	int32_t workSize {0};

	bool bandsChanged {false};
	double blockGainDb[kNumBands] {}; // the band gains at the last settleBands
	int64_t ringLeft {0};
	int64_t tail {0};
	double tailRate {0.}; // the rate `tail` belongs to

public:
	double* workLeft {nullptr};
	double* workRight {nullptr};
};

} // namespace Vst
} // namespace Steinberg
