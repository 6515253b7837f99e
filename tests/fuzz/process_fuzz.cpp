// A processor driven through random call sequences as an erratic host would: set-ups with odd
// sample rates and block sizes, activation and deactivation in any order, blocks longer than
// announced, parameter queues with many points and unknown IDs, silence flags, bypass toggles,
// NaN and huge samples, 32- and 64-bit, in-place and separate buffers, states set and saved
// between blocks, and damaged buses.
//
// Every channel is its own allocation of exactly the block's length, so AddressSanitizer reports
// any access outside it. After each block:
//   - a bypassed or inactive processor has copied the input bit for bit (in place: left it);
//   - a fully silent input has given zeros on separate outputs and the input's silence flags, or,
//     while the filters still ring, their tail unflagged;
//   - an input buffer separate from its output is unchanged;
//   - when every sample the filters have seen since activation was finite, the output is finite
//     and within the gain the catalogue's ranges allow.
#include "source/plugcatalogue.h"
#include "source/plugprocessor.h"
#include "source/plugstate.h"
#include "tests/fuzz/fuzzsupport.h"
#include "tests/support/parameterchanges.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

using namespace QXFuzz;
using QXTest::TestChanges;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN ();
constexpr double kInf = std::numeric_limits<double>::infinity ();
constexpr int32 kMaxBlock = 4096; // longest block a run asks for, to keep runs fast

double pickSampleRate (FuzzedDataProvider& in)
{
	static const double rates[] = {44100., 48000., 96000.,  192000., 8000.,   11025.,  22050.,   32000.,
	                               1.,     7.,     41.,     40001.,  384000., 768000., 1e7,      1e7 + 1.,
	                               0.,     -0.,    -44100., kNaN,    kInf,    -kInf,   4.9e-324, DBL_MAX};
	if (in.ConsumeBool ())
		return in.PickValueInArray (rates);
	return in.ConsumeFloatingPoint<double> ();
}

int32 pickMaxBlock (FuzzedDataProvider& in)
{
	static const int32 sizes[] = {0,
	                              -1,
	                              1,
	                              2,
	                              3,
	                              64,
	                              100,
	                              128,
	                              512,
	                              1024,
	                              4096,
	                              std::numeric_limits<int32>::max (),
	                              std::numeric_limits<int32>::min ()};
	if (in.ConsumeBool ())
		return in.PickValueInArray (sizes);
	return in.ConsumeIntegralInRange<int32> (-8, kMaxBlock);
}

ParamValue pickValue (FuzzedDataProvider& in)
{
	switch (in.ConsumeIntegralInRange (0, 3))
	{
		case 0: return in.ConsumeProbability<double> ();
		case 1: return in.PickValueInArray ({0., 0.5, 1., 0.75, kNaN, kInf, -kInf, -1., 2., 1e300});
		case 2: return in.ConsumeFloatingPoint<double> ();
		default: return in.ConsumeBool () ? 1. : 0.;
	}
}

// What the processor's settings must be, followed independently of the processor.
struct Model
{
	bool bypass {false};
	bool equalising {false}; // active with work buffers
	double inputBound {0.};  // largest magnitude the filters have seen since activation
	bool nonFinite {false};  // a NaN or infinity reached the filters since activation
};

void addChanges (FuzzedDataProvider& in, TestChanges& changes, Model& model)
{
	const int queues = in.ConsumeIntegralInRange (0, 40);
	for (int q = 0; q < queues; ++q)
	{
		const ParamID id =
		    in.ConsumeBool () ? in.ConsumeIntegralInRange<ParamID> (0, 32) : in.ConsumeIntegral<ParamID> ();
		std::vector<std::pair<int32, ParamValue>> points (in.ConsumeIntegralInRange (0, 70));
		for (auto& point : points)
			point = {in.ConsumeIntegral<int32> (), pickValue (in)};
		const bool readable = in.ConsumeIntegralInRange (0, 7) != 0;
		if (id == Catalogue::kBypassId && readable && !points.empty ())
			model.bypass = points.back ().second > 0.5;
		changes.add (id, std::move (points), readable);
	}
}

template <typename Sample>
Sample pickSample (FuzzedDataProvider& in, double amplitude, int shape, int32 n)
{
	switch (shape)
	{
		case 0: return static_cast<Sample> (amplitude * (in.ConsumeProbability<double> () * 2. - 1.));
		case 1: return static_cast<Sample> (amplitude); // constant: the worst case for the low bands
		case 2: return static_cast<Sample> (n % 2 ? amplitude : -amplitude);
		case 3: return in.ConsumeFloatingPoint<Sample> ();
		default: return static_cast<Sample> (in.PickValueInArray ({0., kNaN, kInf, -kInf, 1e-310, 3e38, 1e300}));
	}
}

// A stereo block whose every channel is its own allocation of exactly `count` samples.
template <typename Sample>
struct Block
{
	Block (int32 samples, bool separate) : count (std::max (samples, 0))
	{
		for (int c = 0; c < 2; ++c)
		{
			in[c].reset (new Sample[count]);
			out[c].reset (separate ? new Sample[count] : nullptr);
			ins[c] = in[c].get ();
			outs[c] = separate ? out[c].get () : ins[c];
		}
	}
	int32 count;
	std::unique_ptr<Sample[]> in[2], out[2];
	Sample* ins[2];
	Sample* outs[2];
};

// QX_FUZZ_TRACE=1 when reproducing a failure: prints each call as it is made.
template <typename... Args>
void trace (const char* format, Args... args)
{
	static const bool on = std::getenv ("QX_FUZZ_TRACE") != nullptr;
	if (on)
		std::fprintf (stderr, format, args...);
}

bool sameBits (const void* a, const void* b, size_t bytes)
{
	return std::memcmp (a, b, bytes) == 0;
}

template <typename Sample>
void runBlock (FuzzedDataProvider& in, PlugProcessor& processor, Model& model)
{
	int32 count = in.ConsumeIntegralInRange<int32> (-2, kMaxBlock);
	const bool separate = in.ConsumeBool ();
	Block<Sample> block (count, separate);
	count = in.ConsumeIntegralInRange (0, 15) == 0 ? in.ConsumeIntegralInRange<int32> (-3, 0) : block.count;

	const double amplitude = in.PickValueInArray ({1., 1e-30, 0.5, 1e10, 3e38, 1e300, 0.});
	const int shape = in.ConsumeIntegralInRange (0, 4);
	for (int c = 0; c < 2; ++c)
		for (int32 n = 0; n < block.count; ++n)
			block.ins[c][n] = pickSample<Sample> (in, amplitude, shape, n);
	for (int c = 0; c < 2 && separate; ++c)
		for (int32 n = 0; n < block.count; ++n)
			block.outs[c][n] = static_cast<Sample> (-123.);
	const size_t bytes = sizeof (Sample) * block.count;
	std::vector<Sample> inputBefore[2];
	for (int c = 0; c < 2; ++c)
		inputBefore[c].assign (block.ins[c], block.ins[c] + block.count);

	AudioBusBuffers input, output;
	input.numChannels = output.numChannels = 2;
	input.silenceFlags = in.ConsumeIntegralInRange (0, 3) == 0 ? in.ConsumeIntegral<uint64> () : 0;
	output.silenceFlags = in.ConsumeIntegral<uint64> ();
	if constexpr (sizeof (Sample) == 8)
		input.channelBuffers64 = block.ins, output.channelBuffers64 = block.outs;
	else
		input.channelBuffers32 = block.ins, output.channelBuffers32 = block.outs;

	ProcessData data;
	data.numSamples = count;
	data.symbolicSampleSize = sizeof (Sample) == 8 ? kSample64 : kSample32;
	data.numInputs = data.numOutputs = 1;
	data.inputs = &input;
	data.outputs = &output;

	TestChanges changes;
	if (in.ConsumeBool ())
	{
		addChanges (in, changes, model);
		data.inputParameterChanges = &changes;
	}

	// Now and then a damaged call: it must not crash, and nothing is checked but that.
	const int damage = in.ConsumeIntegralInRange (0, 40);
	switch (damage)
	{
		case 1: data.inputs = nullptr; break;
		case 2: input.numChannels = 1; break;
		case 3: output.numChannels = 0; break;
		case 4: block.ins[1] = nullptr; break;
		case 5: block.outs[0] = nullptr; break;
		case 6: input.channelBuffers32 = nullptr; break;
		case 7: data.numOutputs = 0; break;
		default: break;
	}

	trace ("process %d-bit, %d samples%s, flags %llx, %d queues, damage %d, amplitude %g, shape %d\n",
	       int (8 * sizeof (Sample)), count, separate ? "" : " in place", (unsigned long long)input.silenceFlags,
	       data.inputParameterChanges ? changes.getParameterCount () : 0, damage, amplitude, shape);
	check (processor.process (data) == kResultOk, "process returns kResultOk");
	check (processor.currentSettings ().bypass == model.bypass, "bypass follows the last value of its queue");
	if ((damage >= 1 && damage <= 7) || count <= 0)
		return;

	const bool silent = (input.silenceFlags & 3) == 3;
	if (separate)
		for (int c = 0; c < 2; ++c)
			check (sameBits (inputBefore[c].data (), block.ins[c], bytes), "separate input left unchanged");
	if (silent && output.silenceFlags == input.silenceFlags)
	{
		for (int c = 0; c < 2 && separate; ++c)
			for (int32 n = 0; n < count; ++n)
				check (block.outs[c][n] == 0, "silent input gives zeros");
		return;
	}
	// Silence flagged while the filters still ring is equalised as zeros: the tail, never flagged.
	check (output.silenceFlags == 0, "output not flagged silent");
	if (silent)
		check (!model.bypass && model.equalising, "silent input's flags passed on unless the filters ring");

	if (model.bypass || !model.equalising)
	{
		for (int c = 0; c < 2; ++c)
			check (sameBits (inputBefore[c].data (), block.outs[c], bytes), "bypass is a bit-exact copy");
		return;
	}

	for (int c = 0; c < 2 && !silent; ++c)
		for (int32 n = 0; n < count; ++n)
		{
			const double x = static_cast<double> (inputBefore[c][n]);
			if (std::isfinite (x))
				model.inputBound = std::max (model.inputBound, std::fabs (x));
			else
				model.nonFinite = true;
		}
	// A non-finite input may leave this block's output non-finite; the next finite block must not.
	// Each band filter adds 1e-18 to its input against subnormals: as if the input were that much larger.
	const double limit = (model.inputBound + 31e-18) * maxGain ();
	const bool checkable = !model.nonFinite && limit <= static_cast<double> (std::numeric_limits<Sample>::max ());
	model.nonFinite = false;
	if (!checkable)
		return;
	double peak = 0.;
	for (int c = 0; c < 2; ++c)
		for (int32 n = 0; n < count; ++n)
			peak = std::max (peak, std::fabs (static_cast<double> (block.outs[c][n])));
	trace ("  input bound %g, output peak %g (%g of the limit)\n", model.inputBound, peak, peak / limit);
	for (int c = 0; c < 2; ++c)
		for (int32 n = 0; n < count; ++n)
			check (std::fabs (static_cast<double> (block.outs[c][n])) <= limit,
			       "finite input gives finite output within the catalogue's gain range");
}

void setState (FuzzedDataProvider& in, PlugProcessor& processor, Model& model)
{
	std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t> (in.ConsumeIntegralInRange (260, 280));
	const tresult result = processor.setState (streamOf (bytes.data (), bytes.size ()));
	check ((result == kResultOk) == (bytes.size () >= static_cast<size_t> (kStateStreamSize)),
	       "setState reads all or nothing");
	if (result != kResultOk)
		return;
	int32_t bypass = 0;
	std::memcpy (&bypass, bytes.data () + 264, 4);
	model.bypass = bypass > 0;
	double level = 0.;
	std::memcpy (&level, bytes.data () + 8, 8);
	trace ("setState level %g, bypass %d\n", level, bypass);

	auto saved = owned (new MemoryStream);
	check (processor.getState (saved) == kResultOk, "getState writes");
	const std::vector<uint8_t> written = bytesOf (*saved);
	check (written.size () == static_cast<size_t> (kStateStreamSize) &&
	           std::memcmp (written.data () + 8, bytes.data () + 8, 256) == 0,
	       "state saved as it was set");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	FuzzedDataProvider in (data, size);
	auto processor = owned (new PlugProcessor);
	processor->initialize (host ());
	Model model;

	for (int step = 0; step < 48 && in.remaining_bytes () > 0; ++step)
	{
		switch (in.ConsumeIntegralInRange (0, 7))
		{
			case 0:
			{
				ProcessSetup setup {kRealtime, in.ConsumeIntegralInRange (-1, 2), pickMaxBlock (in),
				                    pickSampleRate (in)};
				const tresult result = processor->setupProcessing (setup);
				trace ("setupProcessing %d-bit, max %d, rate %g: %d\n", setup.symbolicSampleSize,
				       setup.maxSamplesPerBlock, setup.sampleRate, result);
				break;
			}
			case 1:
			{
				const bool on = in.ConsumeBool ();
				const tresult result = processor->setActive (on);
				model.equalising = on && result == kResultOk;
				trace ("setActive %d: %d\n", on, result);
				model.inputBound = 0.;
				model.nonFinite = false;
				break;
			}
			case 2: setState (in, *processor, model); break;
			case 3:
			{
				auto saved = owned (new MemoryStream);
				check (processor->getState (saved) == kResultOk && saved->getSize () == kStateStreamSize,
				       "getState writes 268 bytes");
				break;
			}
			case 4:
			case 5: runBlock<float> (in, *processor, model); break;
			default: runBlock<double> (in, *processor, model); break;
		}
	}
	processor->terminate ();
	return 0;
}
