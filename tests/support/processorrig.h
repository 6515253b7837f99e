// A processor as the tests drive it: a host context, a processor set up (and activated), stereo
// blocks with their own buffers or in place, and its state as settings or as a stream.
#pragma once

#include "source/plugprocessor.h"
#include "source/plugstate.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace QXTest {

using namespace Steinberg;
using namespace Steinberg::Vst;

inline FUnknown* host ()
{
	static HostApplication application;
	return &application;
}

inline IPtr<PlugProcessor> makeProcessor (double rate = 48000., int32 maxBlock = 256, int32 sampleSize = kSample32,
                                          bool activate = true)
{
	auto processor = owned (new PlugProcessor);
	EXPECT_EQ (processor->initialize (host ()), kResultOk);
	ProcessSetup setup {kRealtime, sampleSize, maxBlock, rate};
	EXPECT_EQ (processor->setupProcessing (setup), kResultOk);
	if (activate)
	{
		EXPECT_EQ (processor->setActive (true), kResultOk);
	}
	return processor;
}

// A stereo block with its own buffers (or shared ones for in-place processing).
template <typename Sample>
struct Block
{
	explicit Block (int32 count, bool inPlace = false) : inL (count), inR (count), outL (count), outR (count)
	{
		std::mt19937 rng (count);
		std::normal_distribution<double> noise (0., 0.25);
		for (int32 n = 0; n < count; ++n)
		{
			inL[n] = static_cast<Sample> (noise (rng));
			inR[n] = static_cast<Sample> (noise (rng));
		}
		ins[0] = inL.data ();
		ins[1] = inR.data ();
		outs[0] = inPlace ? inL.data () : outL.data ();
		outs[1] = inPlace ? inR.data () : outR.data ();
		input.numChannels = output.numChannels = 2;
		setBuffers (input, ins);
		setBuffers (output, outs);
		data.numSamples = count;
		data.symbolicSampleSize = sizeof (Sample) == 8 ? kSample64 : kSample32;
		data.numInputs = data.numOutputs = 1;
		data.inputs = &input;
		data.outputs = &output;
	}

	static void setBuffers (AudioBusBuffers& bus, Sample** channels)
	{
		if constexpr (sizeof (Sample) == 8)
			bus.channelBuffers64 = channels;
		else
			bus.channelBuffers32 = channels;
	}

	std::vector<Sample> inL, inR, outL, outR;
	Sample* ins[2];
	Sample* outs[2];
	AudioBusBuffers input, output;
	ProcessData data;
};

inline PlugSettings stateOf (PlugProcessor& processor)
{
	auto stream = owned (new MemoryStream);
	EXPECT_EQ (processor.getState (stream), kResultOk);
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	PlugSettings settings;
	EXPECT_EQ (readState (settings, stream), kResultOk);
	return settings;
}

inline IPtr<MemoryStream> streamOf (const PlugSettings& settings)
{
	auto stream = owned (new MemoryStream);
	EXPECT_EQ (writeState (settings, stream), kResultOk);
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	return stream;
}

} // namespace QXTest
