// `process` on the audio thread allocates nothing, frees nothing and takes no lock, on every path:
// equalising in 32 and 64 bits, in place, in pieces, parameter changes, bypass, silence, calls
// without audio, an inactive processor and a state handed over from the main thread; and with the
// sound tap on, off, restarted and switched off by itself.
#include "source/plugprocessor.h"
#include "tests/source/realtimeprobe.h"
#include "tests/support/parameterchanges.h"
#include "tests/support/processorrig.h"
#include "tests/support/soundpeer.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

using namespace QXTest;

// Runs one call on the audio thread and expects it to have done nothing that is not real-time safe.
void expectRealTimeSafe (PlugProcessor& processor, ProcessData& data, const char* what)
{
	QXRealtime::resetCounts ();
	tresult result = kResultFalse;
	{
		QXRealtime::AudioThreadScope audio;
		result = processor.process (data);
	}
	const QXRealtime::Counts c = QXRealtime::counts ();
	EXPECT_EQ (result, kResultOk) << what;
	EXPECT_TRUE (c.none ()) << what << ": " << c.allocations << " allocations, " << c.frees << " frees, " << c.locks
	                        << " locks";
}

TEST (RealTimeProbe, CountsAllocationsFreesAndLocksOnTheAudioThreadOnly)
{
	// Called through volatile pointers so that the compiler cannot drop the pairs.
	void* (*volatile allocate) (std::size_t) = &::operator new;
	void (*volatile release) (void*) = &::operator delete;
	std::mutex mutex;

	QXRealtime::resetCounts ();
	release (allocate (16));
	mutex.lock ();
	mutex.unlock ();
	EXPECT_TRUE (QXRealtime::counts ().none ());

	{
		QXRealtime::AudioThreadScope audio;
		release (allocate (16));
		mutex.lock ();
		mutex.unlock ();
	}
	const QXRealtime::Counts c = QXRealtime::counts ();
	EXPECT_EQ (c.allocations, 1u);
	EXPECT_EQ (c.frees, 1u);
	if (QXRealtime::countsLocks ())
	{
		EXPECT_EQ (c.locks, 1u);
	}
}

TEST (RealTimeSafety, EveryPathOfProcess)
{
	auto processor = makeProcessor (48000., 128);

	TestChanges everything;
	for (ParamID id = 0; id <= 31; ++id)
		everything.add (id, {{0, 0.1}, {17, 0.2 + id / 64.}, {90, 0.3 + id / 50.}});
	everything.add (77, {{0, 0.5}}).add (5, {{0, 0.9}}, false).add (32, {{0, 0.}});
	Block<float> block (128);
	block.data.inputParameterChanges = &everything;
	expectRealTimeSafe (*processor, block.data, "all parameters changed");

	Block<float> plain (128);
	expectRealTimeSafe (*processor, plain.data, "equalise, 32 bit");
	Block<float> inPlace (128, true);
	expectRealTimeSafe (*processor, inPlace.data, "equalise in place");
	Block<float> longer (1000);
	expectRealTimeSafe (*processor, longer.data, "block longer than announced");
	Block<double> wide (128);
	expectRealTimeSafe (*processor, wide.data, "equalise, 64 bit");

	Block<float> silent (128);
	silent.input.silenceFlags = 3;
	expectRealTimeSafe (*processor, silent.data, "silent input while the filters ring");

	TestChanges bypassOn;
	bypassOn.set (32, 1.);
	Block<float> bypassed (128);
	bypassed.data.inputParameterChanges = &bypassOn;
	expectRealTimeSafe (*processor, bypassed.data, "bypass switched on");
	Block<float> stillBypassed (128);
	expectRealTimeSafe (*processor, stillBypassed.data, "bypassed");
	TestChanges bypassOff;
	bypassOff.set (32, 0.);
	Block<float> silentAtRest (128);
	silentAtRest.input.silenceFlags = 3;
	silentAtRest.data.inputParameterChanges = &bypassOff;
	expectRealTimeSafe (*processor, silentAtRest.data, "silent input at rest");
	EXPECT_EQ (silentAtRest.output.silenceFlags, 3u);

	Block<float> noAudio (128);
	noAudio.data.numInputs = 0;
	noAudio.data.inputParameterChanges = &everything;
	expectRealTimeSafe (*processor, noAudio.data, "parameter changes without audio");

	// A state set on the main thread is taken over by the next block.
	PlugSettings state;
	state.bands.fill (0.8);
	ASSERT_EQ (processor->setState (streamOf (state)), kResultOk);
	Block<float> handedOver (128);
	expectRealTimeSafe (*processor, handedOver.data, "state handed over");
	stateOf (*processor); // main thread reads the audio thread's settings back
	Block<float> afterSave (128);
	afterSave.data.inputParameterChanges = &bypassOn;
	expectRealTimeSafe (*processor, afterSave.data, "changes after a save");

	processor->setActive (false);
	Block<float> inactive (128);
	expectRealTimeSafe (*processor, inactive.data, "inactive processor");
}

TEST (RealTimeSafety, TheSoundTap)
{
	auto processor = makeProcessor (48000., 512);
	SoundPeer peer;
	processor->connect (&peer);
	auto request = [&] () {
		auto message = owned (new HostMessage);
		message->setMessageID (Messages::kSoundRequestID);
		ASSERT_EQ (processor->notify (message), kResultOk);
	};

	Block<float> off (512);
	expectRealTimeSafe (*processor, off.data, "tap off");
	request ();
	Block<float> plain (512);
	expectRealTimeSafe (*processor, plain.data, "tap on, 32 bit");
	Block<double> wide (512);
	expectRealTimeSafe (*processor, wide.data, "tap on, 64 bit");
	Block<float> inPlace (512, true);
	expectRealTimeSafe (*processor, inPlace.data, "tap on, in place");
	Block<float> silent (512);
	silent.input.silenceFlags = 3;
	expectRealTimeSafe (*processor, silent.data, "tap on, silent input");
	TestChanges bypassOn;
	bypassOn.set (32, 1.);
	Block<float> bypassed (512);
	bypassed.data.inputParameterChanges = &bypassOn;
	expectRealTimeSafe (*processor, bypassed.data, "tap on, bypassed");
	Block<float> longer (30000);
	expectRealTimeSafe (*processor, longer.data, "tap on, a block longer than the ring");
	Block<float> idle (30000);
	expectRealTimeSafe (*processor, idle.data, "tap switching itself off");
	request ();
	expectRealTimeSafe (*processor, plain.data, "tap restarted");
	processor->disconnect (&peer);
	expectRealTimeSafe (*processor, plain.data, "tap off after the disconnection");
	EXPECT_EQ (peer.replies.size (), 1u) << "the first request found nothing to send";
	processor->setActive (false);
	processor->terminate ();
}

} // namespace
