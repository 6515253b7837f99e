// Nothing from the past comes out of the bundle: a 20 Hz band at +12 dB fed a full-scale 20 Hz sine
// for 2 s, then silent input, while the band rests for a while, the plug-in is bypassed or the host
// flags the input silent. After each return the output stays below -60 dBFS, and flagged silence
// first continues the filters' own tail exactly as zeros would.
#include "hostsupport.h"
#include "source/engine/qxtail.h"
#include "tests/support/parameterchanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kRate = 48000.;
constexpr int32 kBlock = 480;
constexpr double kPi = 3.14159265358979323846;
constexpr double kQuiet = 0.001; // -60 dBFS

// An instance of the bundle driven block by block with its own process data, so that the input
// can be flagged silent.
class Session
{
public:
	Session () : plugin (QXTest::makeInstance (QXTest::loadBuiltBundle (), kRate, kBlock, kSample32))
	{
		if (!plugin)
			return;
		plugin->start ();
		for (int c = 0; c < 2; ++c)
		{
			ins[c] = in[c].data ();
			outs[c] = out[c].data ();
		}
		input.numChannels = output.numChannels = 2;
		input.channelBuffers32 = ins;
		output.channelBuffers32 = outs;
		data.processMode = kRealtime;
		data.symbolicSampleSize = kSample32;
		data.numSamples = kBlock;
		data.numInputs = data.numOutputs = 1;
		data.inputs = &input;
		data.outputs = &output;
	}
	~Session ()
	{
		if (plugin)
			plugin->stop ();
	}
	bool ready () const { return plugin != nullptr; }

	// `seconds` of blocks: the sine while `sine`, else zeros (flagged silent if `flagged`), with
	// `changes` in the first block. Returns the peak of the output.
	float run (double seconds, bool sine, bool flagged = false, QXTest::TestChanges* changes = nullptr)
	{
		float peak = 0.f;
		for (int64 end = time + static_cast<int64> (seconds * kRate); time < end; time += kBlock)
		{
			for (int32 n = 0; n < kBlock; ++n)
				in[0][n] = in[1][n] = sine ? static_cast<float> (std::sin (2. * kPi * 20. * (time + n) / kRate)) : 0.f;
			input.silenceFlags = flagged ? 3 : 0;
			output.silenceFlags = 0;
			data.inputParameterChanges = changes;
			changes = nullptr;
			EXPECT_EQ (plugin->processor ()->process (data), kResultOk);
			lastFlags = output.silenceFlags;
			if (flagged && lastFlags == 3)
			{
				EXPECT_EQ (out[0], std::vector<float> (kBlock, 0.f)) << "flagged silent, so zeros";
			}
			for (int c = 0; c < 2; ++c)
				for (float v : out[c])
					peak = std::max (peak, std::fabs (v));
		}
		return peak;
	}

	std::unique_ptr<QXHost::PluginInstance> plugin;
	std::vector<float> in[2] = {std::vector<float> (kBlock), std::vector<float> (kBlock)};
	std::vector<float> out[2] = {std::vector<float> (kBlock), std::vector<float> (kBlock)};
	uint64 lastFlags {0};

private:
	float* ins[2];
	float* outs[2];
	AudioBusBuffers input {}, output {};
	ProcessData data {};
	int64 time {0};
};

// The sine through the 20 Hz band at +12 dB; the plug-in is ringing loudly when it ends.
void ringLoudly (Session& session)
{
	QXTest::TestChanges boost;
	boost.set (1, 1.);
	EXPECT_GT (session.run (2., true, false, &boost), 3.5f);
}

TEST (RingOut, ABandBackFromZeroDecibelsStartsFromRest)
{
	Session session;
	ASSERT_TRUE (session.ready ());
	ringLoudly (session);
	QXTest::TestChanges flat, back;
	flat.set (1, 0.5);
	back.set (1, 1.);
	EXPECT_EQ (session.run (10., false, false, &flat), 0.f);
	EXPECT_LT (session.run (2., false, false, &back), kQuiet);
}

TEST (RingOut, TheEndOfBypassStartsEveryBandFromRest)
{
	Session session;
	ASSERT_TRUE (session.ready ());
	ringLoudly (session);
	QXTest::TestChanges on, off;
	on.set (32, 1.);
	off.set (32, 0.);
	EXPECT_EQ (session.run (2., false, false, &on), 0.f);
	EXPECT_LT (session.run (2., false, false, &off), kQuiet);
}

TEST (RingOut, FlaggedSilenceContinuesTheTailThenRests)
{
	Session flagged, zeros;
	ASSERT_TRUE (flagged.ready () && zeros.ready ());
	ringLoudly (flagged);
	ringLoudly (zeros);

	// The first flagged block is the filters' own tail, bit for bit.
	flagged.run (kBlock / kRate, false, true);
	zeros.run (kBlock / kRate, false, false);
	EXPECT_EQ (flagged.lastFlags, 0u);
	EXPECT_EQ (flagged.out[0], zeros.out[0]);
	EXPECT_EQ (flagged.out[1], zeros.out[1]);
	EXPECT_GT (std::fabs (flagged.out[0].back ()), 0.1f) << "still ringing";

	// Past the tail the output is flagged silent; when the flags clear nothing old comes out.
	const double tail = static_cast<double> (flagged.plugin->processor ()->getTailSamples ()) / kRate;
	EXPECT_EQ (tail, static_cast<double> (Steinberg::Vst::QXTail::samples (kRate)) / kRate);
	flagged.run (tail, false, true);
	flagged.run (8., false, true);
	EXPECT_EQ (flagged.lastFlags, 3u);
	EXPECT_LT (flagged.run (2., false, false), kQuiet);
}

} // namespace
