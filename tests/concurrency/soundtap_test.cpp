// The sound tap between a real audio thread and the main thread: the audio thread processes
// without pause while the main thread asks for the sound steadily, then lags (the ring overruns),
// then stops asking (the tap switches itself off) and resumes. Every reply is checked: no frame is
// torn, no frame comes twice or out of order, every lost frame is counted, and the writer never
// waits for the reader.
#include "source/qxsoundring.h"
#include "tests/support/parameterchanges.h"
#include "tests/support/processorrig.h"
#include "tests/support/soundpeer.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace QXTest;

// The audio thread's signal: sample n of the left input is n modulo 2^23 (exact in a float), the
// right input its negative; the processor is bypassed, so the output equals the input.
constexpr int64 kPeriod = int64 (1) << 23;

struct Check
{
	int64 expectedFirst {0}; // the index after the last reply's frames
	float lastValue {-1.f};  // the left input of the last frame received
	int64 frames {0}, dropped {0}, replies {0};
	int failures {0};
	std::string firstFailure;

	void fail (const std::string& what)
	{
		if (failures++ == 0)
			firstFailure = what;
	}
	void take (const SoundReply& reply)
	{
		++replies;
		if (reply.dropped < 0 || reply.firstFrame != expectedFirst + reply.dropped)
			fail ("a reply's first frame does not follow the last reply's and the lost frames");
		for (int64 n = 0; n < reply.frameCount (); ++n)
		{
			const float* frame = &reply.frames[4 * n];
			if (frame[1] != -frame[0] || frame[2] != frame[0] || frame[3] != frame[1])
				fail ("torn frame " + std::to_string (reply.firstFrame + n));
			const bool follows = n > 0 || (reply.dropped == 0 && replies > 1);
			if (follows && lastValue >= 0.f &&
			    static_cast<int64> (frame[0]) != (static_cast<int64> (lastValue) + 1) % kPeriod)
				fail ("frame " + std::to_string (reply.firstFrame + n) + " does not follow the one before");
			lastValue = frame[0];
		}
		frames += reply.frameCount ();
		dropped += reply.dropped;
		expectedFirst = reply.firstFrame + reply.frameCount ();
	}
};

TEST (SoundTapConcurrency, AReaderThatLagsStopsAndResumesGetsWholeFramesAndCountsWhatItLost)
{
	auto processor = makeProcessor (48000., 1024);
	SoundPeer peer;
	processor->connect (&peer);
	auto request = [&] () {
		auto message = owned (new HostMessage);
		message->setMessageID (Messages::kSoundRequestID);
		processor->notify (message);
	};
	request ();

	std::atomic<int64> processed {0};
	std::atomic<bool> finish {false};
	// The test's own hold on the audio thread, between blocks (see the lagging reader below).
	std::atomic<bool> hold {false}, held {false};
	std::thread audio ([&] () {
		TestChanges bypass;
		bypass.set (32, 1.);
		int64 sample = 0;
		for (int b = 0; !finish.load (std::memory_order_relaxed); ++b)
		{
			held.store (hold.load ());
			if (held.load ())
			{
				std::this_thread::yield ();
				continue;
			}
			const int32 size = 1 + (b * 97) % 700;
			Block<float> block (size, b % 3 == 0);
			for (int32 n = 0; n < size; ++n, ++sample)
			{
				block.inL[n] = static_cast<float> (sample % kPeriod);
				block.inR[n] = -block.inL[n];
			}
			block.data.inputParameterChanges = b == 0 ? &bypass : nullptr;
			processor->process (block.data);
			processed.store (sample, std::memory_order_relaxed);
			std::this_thread::yield ();
		}
	});

	Check check;
	auto take = [&] () {
		request ();
		while (!peer.replies.empty ())
		{
			check.take (peer.replies.front ());
			peer.replies.erase (peer.replies.begin ());
		}
	};
	auto waitFor = [&] (int64 frames) {
		const int64 target = processed.load () + frames;
		while (processed.load () < target)
			std::this_thread::sleep_for (std::chrono::milliseconds (1));
	};

	// Steady: a request whenever the last is answered.
	for (int64 target = processed.load () + 200000; processed.load () < target;)
		take ();
	const int64 droppedSteady = check.dropped;
	// Lagging: more than the ring's 24000 frames between requests. A free-running writer can store
	// a whole ring's worth while the reader copies one (under Wine, say), which discards that copy
	// and leaves the loss to be told by a later reply; so these reads are made while the test holds
	// the audio thread between blocks.
	for (int i = 0; i < 5; ++i)
	{
		waitFor (30000);
		hold = true;
		while (!held.load ())
			std::this_thread::yield ();
		take ();
		hold = false;
	}
	EXPECT_GT (check.dropped, droppedSteady) << "the ring overran";
	// Stopped: the audio thread goes on alone, past the second after which the tap switches off.
	waitFor (150000);
	take ();
	const int64 framesBeforeResume = check.frames;
	// Resumed.
	for (int64 target = processed.load () + 200000; processed.load () < target;)
		take ();
	EXPECT_GT (check.frames, framesBeforeResume) << "the tap restarted";

	finish = true;
	audio.join ();
	take ();
	EXPECT_EQ (check.failures, 0) << check.firstFailure;
	EXPECT_GT (check.replies, 10);
	EXPECT_EQ (check.expectedFirst, check.frames + check.dropped) << "every frame arrived or was counted as lost";

	processor->disconnect (&peer);
	processor->setActive (false);
	processor->terminate ();
}

// The ring alone, small, with a writer that never pauses: it laps the reader again and again,
// often while the reader copies. Every frame returned is whole and carries its own index.
TEST (SoundRingConcurrency, AWriterThatLapsTheReaderNeverHandsItATornFrame)
{
	QXSoundRing ring;
	ASSERT_TRUE (ring.allocate (64));
	constexpr int64 kValues = int64 (1) << 20;
	std::atomic<bool> finish {false};
	std::thread writer ([&] () {
		for (int b = 0; !finish.load (std::memory_order_relaxed); ++b)
		{
			const int64 count = 1 + b % 37;
			const int64 first = ring.nextIndex ();
			ring.claim (count);
			for (int64 index = std::max (first, first + count - 64); index < first + count; ++index)
			{
				const float x = static_cast<float> (index % kValues);
				ring.store (index, 0, x);
				ring.store (index, 1, -x);
				ring.store (index, 2, x + 0.5f);
				ring.store (index, 3, -x - 0.5f);
			}
			ring.publish ();
		}
	});

	std::vector<float> frames (64 * 4);
	int64 expected = 0, received = 0, torn = 0, lost = 0;
	// Until the reader has a quarter of a million frames and has been lapped (a writer that waited would hang here).
	while (received < (int64 (1) << 18) || lost == 0)
	{
		const QXSoundRing::Read r = ring.read (frames.data (), 64);
		if (r.frames == 0)
			continue; // keeps its place: the next read reports the frames lost meanwhile
		if (r.firstIndex != expected + r.dropped)
			++torn;
		for (int64 n = 0; n < r.frames; ++n)
		{
			const float x = static_cast<float> ((r.firstIndex + n) % kValues);
			const float* f = &frames[4 * n];
			if (f[0] != x || f[1] != -x || f[2] != x + 0.5f || f[3] != -x - 0.5f)
				++torn;
		}
		expected = r.firstIndex + r.frames;
		received += r.frames;
		lost += r.dropped;
	}
	finish = true;
	writer.join ();
	EXPECT_EQ (torn, 0);
}

} // namespace
