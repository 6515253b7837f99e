// The LV2 plug-in loaded as a host loads it (dlopen, lv2_descriptor), driven in the orders hosts
// use and the ones they should not: blocks of any length, a run of 0 frames, ports not connected,
// control values out of range or NaN, in-place buffers, reactivation; and its output against the
// VST 3 processor's with the same changes as parameter queues.
#include "source/plugcatalogue.h"
#include "tests/lv2/lv2signals.h"
#include "tests/support/parameterchanges.h"
#include "tests/support/processorrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace QXLV2Test;
using QXLV2::kEnabled;
using QXLV2::kLevel;

constexpr uint32_t kBand1k = QXLV2::kFirstBand + 17;
constexpr uint32_t kBand63 = QXLV2::kFirstBand + 5;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN ();

TEST (LV2Plugin, DescriptorAndInstantiation)
{
	const LV2_Descriptor* descriptor = builtDescriptor ();
	ASSERT_NE (descriptor, nullptr);
	EXPECT_STREQ (descriptor->URI, QXLV2::kPluginUri);

	for (double rate : {0., -48000., std::nan (""), 2e7})
	{
		EXPECT_EQ (descriptor->instantiate (descriptor, rate, "/", nullptr), nullptr) << rate;
	}
	for (auto features : {Instance::Features::none, Instance::Features::map, Instance::Features::options})
	{
		Instance plugin (44100., features);
		EXPECT_TRUE (plugin.valid ());
	}
}

TEST (LV2Plugin, TheLengthOfRunsDoesNotChangeTheOutput)
{
	// Longer than the processor's work buffers (1024 frames without the host's block length), and
	// than the most the plug-in hands the processor at once (65536).
	const Stereo input = noiseSignal (70000, 1);
	const PortValues settings {{kBand1k, 12.f}, {kBand63, -6.f}, {kLevel, -3.f}};
	const Stereo whole = render (input, settings, 70000);
	for (uint32_t block : {1u, 7u, 512u, 4097u})
	{
		EXPECT_TRUE (render (input, settings, block) == whole) << "runs of " << block;
	}
}

// Runs of `block` frames with the settings changed before some of them, through the LV2 plug-in
// (its ports) and through the VST 3 processor (a parameter queue for each change): the same samples.
TEST (LV2Plugin, ChangedPortsActAsTheProcessorsParameterQueues)
{
	using namespace Steinberg::Vst;
	constexpr Steinberg::int32 kBlock = 256;
	constexpr int kBlocks = 40;
	const Stereo input = noiseSignal (kBlock * kBlocks, 2);
	struct Change
	{
		int block;
		uint32_t port;
		float value;
	};
	const std::vector<Change> changes {{0, kBand1k, 9.f},    {3, kLevel, -12.f},  {3, kBand63, -6.f},
	                                   {10, kBand1k, -4.5f}, {11, kLevel, 6.f},   {20, kEnabled, 0.f},
	                                   {24, kEnabled, 1.f},  {30, kBand1k, 12.f}, {30, kLevel, -36.f}};

	Instance plugin (48000.);
	plugin.connectControls ();
	plugin.activate ();
	Stereo lv2 (input.frames ());
	auto processor = QXTest::makeProcessor (48000., kBlock);
	QXTest::Block<float> block (kBlock);
	Stereo vst3 (input.frames ());
	for (int b = 0; b < kBlocks; ++b)
	{
		const size_t first = static_cast<size_t> (b) * kBlock;
		QXTest::TestChanges queues;
		for (const Change& change : changes)
			if (change.block == b)
			{
				plugin.control (change.port) = change.value;
				const ParamID id = QXLV2::paramIdOfPort (change.port);
				queues.set (id, id == Catalogue::kBypassId ? 1. - change.value
				                                           : Catalogue::toNormalised (id, change.value));
			}
		plugin.connect (QXLV2::kInL, const_cast<float*> (&input.left[first]));
		plugin.connect (QXLV2::kInR, const_cast<float*> (&input.right[first]));
		plugin.connect (QXLV2::kOutL, &lv2.left[first]);
		plugin.connect (QXLV2::kOutR, &lv2.right[first]);
		plugin.run (kBlock);

		std::copy_n (&input.left[first], kBlock, block.inL.data ());
		std::copy_n (&input.right[first], kBlock, block.inR.data ());
		block.data.inputParameterChanges = &queues;
		ASSERT_EQ (processor->process (block.data), Steinberg::kResultOk);
		std::copy_n (block.outL.data (), kBlock, &vst3.left[first]);
		std::copy_n (block.outR.data (), kBlock, &vst3.right[first]);
	}
	EXPECT_TRUE (lv2 == vst3);
	EXPECT_FALSE (lv2 == input);
}

TEST (LV2Plugin, ControlValuesOutOfRangeCountAsTheNearestEndAndNaNAsNoChange)
{
	const Stereo input = noiseSignal (4096, 3);
	struct Case
	{
		const char* what;
		PortValues given;
		PortValues same;
	};
	const Case cases[] {
	    {"band above its range", {{kBand1k, 40.f}}, {{kBand1k, 12.f}}},
	    {"band below its range", {{kBand1k, -1e30f}}, {{kBand1k, -12.f}}},
	    {"band at infinity", {{kBand63, INFINITY}}, {{kBand63, 12.f}}},
	    {"level above its range", {{kLevel, 100.f}}, {{kLevel, 12.f}}},
	    {"level below its range", {{kLevel, -100.f}}, {{kLevel, -36.f}}},
	    {"NaN band: the default", {{kBand1k, kNaN}}, {}},
	    {"NaN level: the default", {{kLevel, kNaN}}, {}},
	    {"enabled above zero is on", {{kBand1k, 6.f}, {kEnabled, 0.25f}}, {{kBand1k, 6.f}}},
	    {"NaN enabled: the default, on", {{kBand1k, 6.f}, {kEnabled, kNaN}}, {{kBand1k, 6.f}}},
	};
	for (const Case& c : cases)
	{
		EXPECT_TRUE (render (input, c.given) == render (input, c.same)) << c.what;
	}
	// Bypassed (enabled at or below zero): the input unchanged.
	EXPECT_TRUE (render (input, {{kBand1k, 6.f}, {kEnabled, -1.f}}) == input);
	EXPECT_TRUE (render (input, {{kBand1k, 6.f}, {kEnabled, 0.f}}) == input);

	// A NaN arriving later keeps the value before it.
	Instance plugin (48000.);
	plugin.connectControls ();
	plugin.control (kBand1k) = 9.f;
	plugin.activate ();
	Stereo output (input.frames ());
	for (size_t first = 0; first < input.frames (); first += 512)
	{
		if (first == 1024)
			plugin.control (kBand1k) = kNaN;
		plugin.connect (QXLV2::kInL, const_cast<float*> (&input.left[first]));
		plugin.connect (QXLV2::kInR, const_cast<float*> (&input.right[first]));
		plugin.connect (QXLV2::kOutL, &output.left[first]);
		plugin.connect (QXLV2::kOutR, &output.right[first]);
		plugin.run (512);
	}
	EXPECT_TRUE (output == render (input, {{kBand1k, 9.f}}));
}

TEST (LV2Plugin, InPlaceBuffersGiveTheSameOutput)
{
	const Stereo input = noiseSignal (3000, 4);
	const PortValues settings {{kBand1k, 12.f}, {kLevel, -3.f}};
	const Stereo expected = render (input, settings, 1000);

	Instance plugin (48000.);
	plugin.connectControls ();
	for (const auto& [port, value] : settings)
		plugin.control (port) = value;
	plugin.activate ();
	Stereo buffer = input;
	for (size_t first = 0; first < buffer.frames (); first += 1000)
	{
		plugin.connect (QXLV2::kInL, &buffer.left[first]);
		plugin.connect (QXLV2::kInR, &buffer.right[first]);
		plugin.connect (QXLV2::kOutL, &buffer.left[first]);
		plugin.connect (QXLV2::kOutR, &buffer.right[first]);
		plugin.run (1000);
	}
	EXPECT_TRUE (buffer == expected);
}

// Runs before anything is connected, with a part of the audio ports, and of 0 frames change no
// memory they should not and leave the filters at rest: the audio that follows is what a fresh
// instance gives. Controls connected late count from the run that first sees them.
TEST (LV2Plugin, RunsOfNoFramesAndWithPortsNotConnected)
{
	const Stereo input = noiseSignal (2048, 5);
	Instance plugin (48000.);
	plugin.activate ();
	plugin.run (0);
	plugin.run (256);

	Stereo scratch (256);
	std::fill (scratch.left.begin (), scratch.left.end (), 7.f);
	std::fill (scratch.right.begin (), scratch.right.end (), 7.f);
	plugin.connect (QXLV2::kOutL, scratch.left.data ());
	plugin.run (256);
	EXPECT_TRUE (std::all_of (scratch.left.begin (), scratch.left.end (), [] (float v) { return v == 0.f; }));
	EXPECT_TRUE (std::all_of (scratch.right.begin (), scratch.right.end (), [] (float v) { return v == 7.f; }));
	plugin.connect (QXLV2::kOutR, scratch.right.data ());
	plugin.connect (QXLV2::kInL, const_cast<float*> (input.left.data ()));
	plugin.run (256);
	EXPECT_TRUE (std::all_of (scratch.right.begin (), scratch.right.end (), [] (float v) { return v == 0.f; }));

	plugin.connectControls ();
	plugin.control (kBand1k) = 12.f;
	plugin.run (0);
	Stereo output (input.frames ());
	plugin.connect (QXLV2::kInL, const_cast<float*> (input.left.data ()));
	plugin.connect (QXLV2::kInR, const_cast<float*> (input.right.data ()));
	plugin.connect (QXLV2::kOutL, output.left.data ());
	plugin.connect (QXLV2::kOutR, output.right.data ());
	plugin.run (static_cast<uint32_t> (input.frames ()));
	EXPECT_TRUE (output == render (input, {{kBand1k, 12.f}}));
}

// Deactivated and activated again, the instance starts from rest with the ports' values then.
TEST (LV2Plugin, ReactivationStartsAgainFromRest)
{
	const Stereo input = noiseSignal (2048, 6);
	Instance plugin (48000., Instance::Features::options, 512);
	plugin.connectControls ();
	plugin.control (kBand63) = -9.f;
	Stereo output (input.frames ());
	plugin.connect (QXLV2::kInL, const_cast<float*> (input.left.data ()));
	plugin.connect (QXLV2::kInR, const_cast<float*> (input.right.data ()));
	plugin.connect (QXLV2::kOutL, output.left.data ());
	plugin.connect (QXLV2::kOutR, output.right.data ());
	plugin.activate ();
	plugin.run (1000);
	plugin.deactivate ();
	plugin.control (kBand63) = 0.f;
	plugin.control (kBand1k) = 12.f;
	plugin.control (kLevel) = -6.f;
	plugin.activate ();
	plugin.run (static_cast<uint32_t> (input.frames ()));
	EXPECT_TRUE (output == render (input, {{kBand1k, 12.f}, {kLevel, -6.f}}));
}

} // namespace
