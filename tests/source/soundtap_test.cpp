// The sound the editor's analyser and meters get: the ring that never makes its writer wait, the
// processor's tap (on only while requests come, off without a connection) and the request and
// reply between the processor and the controller.
#include "source/plugcontroller.h"
#include "source/qxsoundcopy.h"
#include "source/qxsoundring.h"
#include "tests/support/parameterchanges.h"
#include "tests/support/processorrig.h"
#include "tests/support/soundpeer.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

using namespace QXTest;

// Writes `count` frames whose values are index, -index, index + 0.5, -index - 0.5.
void writeFrames (QXSoundRing& ring, int64_t count)
{
	// Claims all count frames but stores only the last capacity of them, since earlier ones would
	// be overwritten within the same block; e.g. with capacity 8, first 3 and count 20 the loop
	// stores frames 15 to 22, and the publish at the end makes the block readable.
	const int64_t first = ring.nextIndex ();
	ring.claim (count);
	for (int64_t index = std::max<int64_t> (first, first + count - ring.capacity ()); index < first + count; ++index)
	{
		const float x = static_cast<float> (index);
		ring.store (index, 0, x);
		ring.store (index, 1, -x);
		ring.store (index, 2, x + 0.5f);
		ring.store (index, 3, -x - 0.5f);
	}
	ring.publish ();
}

TEST (SoundRing, TheReaderGetsTheNewestFramesAndCountsWhatItLost)
{
	struct Case
	{
		const char* what;
		std::vector<int64_t> writes; // blocks written before the read
		int64_t maxFrames;
		int64_t first, frames, dropped;
	};
	// Capacity 8 frames; a first read of 3 frames has already taken frames 0..2.
	const Case cases[] = {
	    {"nothing new", {}, 8, 3, 0, 0},
	    {"all that is new", {2, 3}, 8, 3, 5, 0},
	    {"exactly full", {8}, 8, 3, 8, 0},
	    {"overrun: the oldest are lost", {5, 6}, 8, 6, 8, 3},
	    {"a block longer than the ring", {20}, 8, 15, 8, 12},
	    {"a bounded read keeps the newest", {6}, 4, 5, 4, 2},
	};
	// Traces: writes of 5 and 6 make frames 3 to 13, of which the ring keeps the newest eight, 6
	// to 13, dropping 3 to 5; one write of 20 makes 3 to 22, keeping 15 to 22 and dropping 12; a
	// read bounded to 4 of the frames 3 to 8 takes 5 to 8 and counts 3 and 4 as dropped.
	for (const Case& c : cases)
	{
		QXSoundRing ring;
		ASSERT_TRUE (ring.allocate (8));
		// Nine frames of four floats filled with 99, one frame more than any read takes, so the
		// float after the last frame read can show it was left alone.
		std::vector<float> target (9 * 4, 99.f);
		writeFrames (ring, 3);
		// The first read takes frames 0 to 2, so each case starts from reader position 3.
		ASSERT_EQ (ring.read (target.data (), 8).frames, 3);
		for (int64_t block : c.writes)
			writeFrames (ring, block);
		std::fill (target.begin (), target.end (), 99.f);
		const QXSoundRing::Read read = ring.read (target.data (), c.maxFrames);
		EXPECT_EQ (read.firstIndex, c.first) << c.what;
		EXPECT_EQ (read.frames, c.frames) << c.what;
		EXPECT_EQ (read.dropped, c.dropped) << c.what;
		// Frames are interleaved, four floats per frame, in the channel order writeFrames uses.
		for (int64_t n = 0; n < read.frames; ++n)
		{
			const float x = static_cast<float> (read.firstIndex + n);
			EXPECT_EQ (target[4 * n], x) << c.what;
			EXPECT_EQ (target[4 * n + 1], -x) << c.what;
			EXPECT_EQ (target[4 * n + 2], x + 0.5f) << c.what;
			EXPECT_EQ (target[4 * n + 3], -x - 0.5f) << c.what;
		}
		EXPECT_EQ (target[4 * read.frames], 99.f) << c.what << ": nothing written beyond the frames read";
	}
}

TEST (SoundRing, ClaimedFramesAreNotReadBeforeTheyArePublished)
{
	QXSoundRing ring;
	ASSERT_TRUE (ring.allocate (8));
	writeFrames (ring, 6);
	std::vector<float> target (8 * 4);
	ASSERT_EQ (ring.read (target.data (), 8).frames, 6);

	// A block in progress, claimed and half stored (as the tap does around processing in place):
	// its frames are not readable yet, and the frames whose slots it overwrites are lost.
	ring.claim (4);
	ring.store (6, 0, 1.f);
	// A zero-length writeFrames publishes without storing anything, and a further claim follows;
	// while that claim is open the read returns no frames.
	writeFrames (ring, 0);
	ring.claim (4);
	const QXSoundRing::Read during = ring.read (target.data (), 8);
	EXPECT_EQ (during.frames, 0);
	ring.publish ();
	const QXSoundRing::Read after = ring.read (target.data (), 8);
	EXPECT_EQ (after.firstIndex, 6);
	EXPECT_EQ (after.frames, 4);
}

// Doubles whose conversion to float is easy to get wrong: ties between two floats, the ends of
// the float range and past them, subnormals on both sides, infinities, NaN, signed zeros.
std::vector<double> awkwardDoubles (size_t count)
{
	// Every third value cycles through these specials; the rest come from a fixed-seed generator,
	// so each run sees the same values.
	const double special[] = {0.,
	                          -0.,
	                          1. + std::ldexp (1., -24), // a tie: to the even float below
	                          1. + 3. * std::ldexp (1., -24),
	                          -0.1,
	                          double (std::numeric_limits<float>::max ()) * (1. + std::ldexp (1., -25)),
	                          1e300,
	                          -1e300,
	                          double (std::numeric_limits<float>::denorm_min ()) * 0.75,
	                          double (std::numeric_limits<float>::min ()) * 0.3,
	                          std::numeric_limits<double>::denorm_min (),
	                          std::numeric_limits<double>::infinity (),
	                          -std::numeric_limits<double>::infinity (),
	                          std::numeric_limits<double>::quiet_NaN ()};
	std::vector<double> values (count);
	uint64_t noise = 0x9e3779b97f4a7c15u;
	for (size_t n = 0; n < count; ++n)
	{
		noise = noise * 6364136223846793005u + 1442695040888963407u;
		// The top 53 bits scaled by 2^-53 give a double in [0, 1), which is then mapped to [-1,
		// 1).
		values[n] = n % 3 == 0 ? special[(n / 3) % std::size (special)]
		                       : std::ldexp (static_cast<double> (noise >> 11), -53) * 2. - 1.;
	}
	return values;
}

// Comparing bit patterns makes NaN equal to itself and tells -0 from +0, which == would not.
uint32_t bitsOf (float value)
{
	uint32_t bits;
	std::memcpy (&bits, &value, sizeof bits);
	return bits;
}

TEST (SoundCopy, EveryVariantConvertsExactlyAsThePlainConversionAtAnyLengthAndAlignment)
{
	const std::vector<double> source = awkwardDoubles (600);
	int count = 0;
	// The count comes back through the reference; the last variant must be the one qxBestToFloat
	// picks.
	const QXToFloatVariant* variants = qxToFloatVariants (count);
	ASSERT_GE (count, 1);
	EXPECT_EQ (qxBestToFloat (), variants[count - 1].copy);
	for (int v = 0; v < count; ++v)
		for (int64_t length : {0, 1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 64, 100, 511, 512, 513})
			for (int offset : {0, 1, 3})
			{
				std::vector<float> target (600, 7.f);
				// The target starts one float further on than the source, so the two differ in
				// alignment; every float outside the copied run must keep the 7 sentinel.
				variants[v].copy (source.data () + offset, target.data () + offset + 1, length);
				for (int64_t n = 0; n < 600; ++n)
				{
					// Target float n holds source float n - 1 for offset < n ≤ offset + length;
					// e.g. offset 1 and length 3 fill floats 2 to 4 from source floats 1 to 3.
					const bool inside = n > offset && n <= offset + length;
					const float expected = inside ? static_cast<float> (source[n - 1]) : 7.f;
					ASSERT_EQ (bitsOf (target[n]), bitsOf (expected))
					    << variants[v].name << ": length " << length << ", offset " << offset << ", float " << n;
				}
			}
}

TEST (SoundRing, StoredRunsOfDoublesAndFloatsWrapAroundTheRingIntact)
{
	// An odd capacity, blocks of odd lengths: runs start anywhere and split at the ring's end.
	for (int64_t blockFrames : {1, 7, 13, 29, 40})
	{
		QXSoundRing ring;
		ASSERT_TRUE (ring.allocate (37));
		const std::vector<double> doubles = awkwardDoubles (4 * 40);
		std::vector<float> floats (40);
		for (size_t n = 0; n < floats.size (); ++n)
			floats[n] = static_cast<float> (n) * 0.25f - 3.f;
		std::vector<float> target (37 * 4);
		for (int block = 0; block < 5; ++block)
		{
			const int64_t first = ring.nextIndex ();
			// A block longer than the ring keeps only its last 37 frames, so the runs start at the
			// slot of the first kept frame; e.g. a first block of 40 frames keeps frames 3 to 39.
			const int64_t stored = std::min<int64_t> (blockFrames, ring.capacity ());
			const int64_t slot = ring.slotOf (first + blockFrames - stored);
			ring.claim (blockFrames);
			ring.storeRun (slot, 0, doubles.data () + block, stored);
			ring.storeRun (slot, 1, floats.data (), stored);
			// A null source stores zeros, which the read checks as the bit pattern of +0.
			ring.storeRun<double> (slot, 2, nullptr, stored);
			ring.storeRun (slot, 3, doubles.data () + 40 + block, stored);
			ring.publish ();
			// Each block is read back at once, so the read holds exactly the stored frames; the
			// source pointers shift by the block number so each block carries other values.
			const QXSoundRing::Read read = ring.read (target.data (), 37);
			ASSERT_EQ (read.frames, stored) << blockFrames;
			for (int64_t n = 0; n < stored; ++n)
			{
				const float* frame = &target[4 * n];
				const char* what = "block frame";
				ASSERT_EQ (bitsOf (frame[0]), bitsOf (static_cast<float> (doubles[block + n]))) << what << n;
				ASSERT_EQ (frame[1], floats[n]) << what << n;
				ASSERT_EQ (bitsOf (frame[2]), 0u) << what << n;
				ASSERT_EQ (bitsOf (frame[3]), bitsOf (static_cast<float> (doubles[40 + block + n]))) << what << n;
			}
		}
	}
}

// A processor at 48 kHz (a ring of 24000 frames) connected to a peer that records its replies.
struct TappedProcessor
{
	IPtr<PlugProcessor> processor;
	SoundPeer peer;

	// Blocks of at most 512 frames; the peer is connected unless asked otherwise, and the
	// destructor undoes connection, activation and initialisation in that order.
	explicit TappedProcessor (int32 sampleSize = kSample32, bool connect = true)
	: processor (makeProcessor (48000., 512, sampleSize))
	{
		if (connect)
			processor->connect (&peer);
	}
	~TappedProcessor ()
	{
		processor->disconnect (&peer);
		processor->setActive (false);
		processor->terminate ();
	}
	// Returns the notify result, which is kResultFalse while there is no connection.
	tresult request ()
	{
		auto message = owned (new HostMessage);
		message->setMessageID (Messages::kSoundRequestID);
		return processor->notify (message);
	}
	// Only valid once the peer holds at least one reply.
	const SoundReply& lastReply () const { return peer.replies.back (); }
	// Each pass processes a fresh Block of size frames; a failed ASSERT returns from run alone,
	// not from the calling test.
	template <typename Sample>
	void run (int blocks, int32 size = 512)
	{
		for (int b = 0; b < blocks; ++b)
		{
			Block<Sample> block (size);
			ASSERT_EQ (processor->process (block.data), kResultOk);
		}
	}
};

// Reply frames are interleaved as input left, input right, output left, output right, and compared
// after conversion to float, the only form a reply holds; offset is the reply frame where the
// block starts.
template <typename Sample>
void expectBlockInReply (const SoundReply& reply, int64 offset, const std::vector<Sample>& inL,
                         const std::vector<Sample>& inR, const std::vector<Sample>& outL,
                         const std::vector<Sample>& outR, const char* what)
{
	ASSERT_GE (reply.frameCount (), offset + static_cast<int64> (inL.size ())) << what;
	for (size_t n = 0; n < inL.size (); ++n)
	{
		const float* frame = &reply.frames[4 * (offset + n)];
		ASSERT_EQ (frame[0], static_cast<float> (inL[n])) << what << " frame " << n;
		ASSERT_EQ (frame[1], static_cast<float> (inR[n])) << what << " frame " << n;
		ASSERT_EQ (frame[2], static_cast<float> (outL[n])) << what << " frame " << n;
		ASSERT_EQ (frame[3], static_cast<float> (outR[n])) << what << " frame " << n;
	}
}

template <typename Sample>
void expectTheTapCopiesInputAndOutput ()
{
	// kSample64 for double samples, else kSample32, so the processor takes the path the Block type
	// feeds it.
	TappedProcessor t (sizeof (Sample) == 8 ? kSample64 : kSample32);
	t.run<Sample> (3);
	// The first request switches the tap on; nothing has been tapped yet, so it gets no reply.
	ASSERT_EQ (t.request (), kResultOk);
	EXPECT_TRUE (t.peer.replies.empty ()) << "blocks before the first request are not tapped";

	Block<Sample> separate (300);
	const std::vector<Sample> inL = separate.inL, inR = separate.inR;
	TestChanges boost;
	// Band 16 raised to its top so the output differs from the input, as checked below.
	boost.set (16, 1.);
	separate.data.inputParameterChanges = &boost;
	t.processor->process (separate.data);
	Block<Sample> inPlace (200, true);
	// The input is copied before processing because the in-place block's buffers are overwritten
	// by its output.
	const std::vector<Sample> placeL = inPlace.inL, placeR = inPlace.inR;
	t.processor->process (inPlace.data);
	Block<Sample> silent (100);
	// Both channels flagged silent: the tap records zeros for the input whatever the buffers hold.
	silent.input.silenceFlags = 3;
	t.processor->process (silent.data);
	ASSERT_EQ (t.request (), kResultOk);

	ASSERT_EQ (t.peer.replies.size (), 1u);
	const SoundReply& reply = t.lastReply ();
	EXPECT_EQ (reply.sampleRate, 48000.);
	// 300 + 200 + 100 frames since the first request.
	EXPECT_EQ (reply.frameCount (), 600);
	EXPECT_EQ (reply.dropped, 0);
	expectBlockInReply (reply, 0, inL, inR, separate.outL, separate.outR, "separate buffers");
	EXPECT_NE (reply.frames[2], reply.frames[0]) << "the output is the equalised signal";
	expectBlockInReply (reply, 300, placeL, placeR, inPlace.inL, inPlace.inR, "in place: input before processing");
	const std::vector<Sample> zeros (100, Sample (0));
	expectBlockInReply (reply, 500, zeros, zeros, silent.outL, silent.outR, "flagged silence: the input as zeros");
	// The next reply must start exactly 600 frames later, leaving no gap between replies.
	const int64 firstFrame = reply.firstFrame;

	// Bypassed blocks feed the tap with the signal that passes.
	TestChanges bypass;
	bypass.set (32, 1.);
	Block<Sample> bypassed (64);
	bypassed.data.inputParameterChanges = &bypass;
	t.processor->process (bypassed.data);
	ASSERT_EQ (t.request (), kResultOk);
	EXPECT_EQ (t.lastReply ().firstFrame, firstFrame + 600);
	expectBlockInReply (t.lastReply (), 0, bypassed.inL, bypassed.inR, bypassed.inL, bypassed.inR, "bypassed");
}

TEST (SoundTap, CopiesTheInputBeforeAndTheOutputAfterTheEqualiser32)
{
	expectTheTapCopiesInputAndOutput<float> ();
}

TEST (SoundTap, CopiesTheInputBeforeAndTheOutputAfterTheEqualiser64)
{
	expectTheTapCopiesInputAndOutput<double> ();
}

TEST (SoundTap, AReaderThatFallsBehindGetsTheNewestHalfSecondAndTheCountOfTheRest)
{
	TappedProcessor t;
	t.request ();
	t.run<float> (50, 512); // 25600 frames, more than the 24000 the ring holds
	t.request ();
	// The ring keeps the newest 24000 of the 25600 frames, so the first 1600 are counted as
	// dropped and the reply starts at frame 1600.
	EXPECT_EQ (t.lastReply ().frameCount (), 24000);
	EXPECT_EQ (t.lastReply ().dropped, 1600);
	EXPECT_EQ (t.lastReply ().firstFrame, 1600);
	t.run<float> (1);
	t.request ();
	// The reader is now at 25600, so one more block gives its 512 frames with nothing dropped.
	EXPECT_EQ (t.lastReply ().frameCount (), 512);
	EXPECT_EQ (t.lastReply ().dropped, 0);
	EXPECT_EQ (t.lastReply ().firstFrame, 25600);
}

TEST (SoundTap, SwitchesOffAboutASecondAfterTheLastRequest)
{
	TappedProcessor t;
	t.request ();
	t.run<float> (150, 480); // 72000 frames, one and a half seconds
	t.request ();
	const SoundReply& reply = t.lastReply ();
	EXPECT_EQ (reply.frameCount (), 24000);
	// The ring holds the last 24000 of the 48000 frames tapped after the request, so the tap ran
	// for one second at 48 kHz and not for all 72000.
	EXPECT_EQ (reply.firstFrame + reply.frameCount (), 48000) << "the tap stopped after a second's worth";

	// Restarted, it drops what the ring held from before: the next reply shows a gap.
	t.run<float> (1, 100);
	t.request ();
	EXPECT_EQ (t.lastReply ().frameCount (), 100);
	// Frame indices keep counting untapped blocks: the new 100 frames start at 72000, after all
	// 150 × 480 processed, and the 24000 between 48000 and 72000 count as dropped.
	EXPECT_EQ (t.lastReply ().firstFrame, 48000 + 24000);
	EXPECT_EQ (t.lastReply ().dropped, 24000);
}

TEST (SoundTap, WithoutAConnectionTheTapStaysOff)
{
	TappedProcessor unconnected (kSample32, false);
	// Without a connection a request is refused and the 4 blocks after it are not tapped; the
	// later request only switches the tap on, with nothing yet to send.
	EXPECT_EQ (unconnected.request (), kResultFalse);
	unconnected.run<float> (4);
	unconnected.processor->connect (&unconnected.peer);
	unconnected.request ();
	EXPECT_TRUE (unconnected.peer.replies.empty ()) << "a request without a connection switched nothing on";

	TappedProcessor disconnected;
	disconnected.request ();
	// The request before disconnecting switched the tap on; disconnecting turns it off, so the
	// blocks after it are not tapped.
	disconnected.processor->disconnect (&disconnected.peer);
	disconnected.run<float> (4);
	disconnected.processor->connect (&disconnected.peer);
	disconnected.request ();
	EXPECT_TRUE (disconnected.peer.replies.empty ()) << "disconnecting switched the tap off";
}

// A host may process a block after deactivating: the freed ring takes nothing (before, the tap
// stayed on and divided by the empty ring's size), and the next activation taps afresh.
TEST (SoundTap, BlocksProcessedAfterDeactivationAreNotTapped)
{
	TappedProcessor t;
	t.request ();
	t.run<float> (2);
	ASSERT_EQ (t.processor->setActive (false), kResultOk);
	Block<float> late (256);
	t.processor->process (late.data);
	ASSERT_EQ (t.processor->setActive (true), kResultOk);
	// After reactivation a new request switches the tap on; the reply after 100 frames holds just
	// those, none from before the deactivation.
	t.request ();
	t.run<float> (1, 100);
	t.request ();
	ASSERT_FALSE (t.peer.replies.empty ());
	EXPECT_EQ (t.lastReply ().frameCount (), 100);
}

TEST (SoundTap, AnInactiveProcessorHasNoSoundToSend)
{
	// The processor is made inactive; the request still succeeds, but there is no sound and so no
	// reply.
	auto processor = makeProcessor (44100., 512, kSample32, false);
	SoundPeer peer;
	processor->connect (&peer);
	auto message = owned (new HostMessage);
	message->setMessageID (Messages::kSoundRequestID);
	EXPECT_EQ (processor->notify (message), kResultOk);
	EXPECT_TRUE (peer.replies.empty ());
	processor->disconnect (&peer);
	processor->terminate ();
}

// The controller's side, connected to the processor directly.
class RecordingListener : public QXSoundListener
{
public:
	// The samples are copied as they arrive; the checks read only these copies and the recorded
	// block fields.
	void onSound (const QXSoundBlock& block) override
	{
		blocks.push_back (block);
		for (int c = 0; c < 2; ++c)
		{
			input[c].assign (block.input[c], block.input[c] + block.frames);
			output[c].assign (block.output[c], block.output[c] + block.frames);
		}
	}
	std::vector<QXSoundBlock> blocks;
	std::vector<float> input[2], output[2];
};

// The processor replies through the proxy, which records each reply and passes it on to the
// controller, while the controller sends its requests to the processor directly; the destructor
// disconnects both before deactivating and terminating.
struct ConnectedPair
{
	IPtr<PlugProcessor> processor = makeProcessor (44100., 512);
	IPtr<PlugController> controller = owned (new PlugController);
	SoundPeer proxy; // between the two, as a host that keeps them apart

	ConnectedPair ()
	{
		controller->initialize (host ());
		proxy.forwardTo = controller;
		processor->connect (&proxy);
		controller->connect (processor);
	}
	~ConnectedPair ()
	{
		processor->disconnect (&proxy);
		controller->disconnect (processor);
		processor->setActive (false);
		controller->terminate ();
		processor->terminate ();
	}
};

TEST (SoundRequests, TheControllerAsksOnlyWhileSomeoneListensAndHandsOnEveryReply)
{
	ConnectedPair pair;
	RecordingListener listener, second;
	// With no listener requestSound sends nothing, so no reply can come.
	pair.controller->requestSound ();
	EXPECT_TRUE (pair.proxy.replies.empty ()) << "no listener: no request";

	pair.controller->addSoundListener (&listener);
	pair.controller->addSoundListener (&second);
	// This request switches the tap on; the 256 frames processed next are the first tapped.
	pair.controller->requestSound ();
	EXPECT_TRUE (pair.proxy.replies.empty ()) << "nothing tapped yet: no reply";

	Block<float> block (256);
	pair.processor->process (block.data);
	pair.controller->requestSound ();
	ASSERT_EQ (listener.blocks.size (), 1u);
	// Each reply reaches every listener.
	ASSERT_EQ (second.blocks.size (), 1u);
	const QXSoundBlock& first = listener.blocks[0];
	EXPECT_EQ (first.sampleRate, 44100.);
	EXPECT_EQ (first.frames, 256);
	EXPECT_EQ (first.firstFrame, 0u);
	EXPECT_TRUE (first.gap) << "the first block follows nothing";
	for (int c = 0; c < 2; ++c)
	{
		EXPECT_EQ (listener.input[c], c ? block.inR : block.inL);
		EXPECT_EQ (listener.output[c], c ? block.outR : block.outL);
	}

	pair.processor->process (block.data);
	pair.controller->requestSound ();
	ASSERT_EQ (listener.blocks.size (), 2u);
	EXPECT_FALSE (listener.blocks[1].gap);
	EXPECT_EQ (listener.blocks[1].firstFrame, 256u);

	// A reader that fell behind the ring sees a gap.
	for (int b = 0; b < 100; ++b)
		pair.processor->process (block.data);
	// 100 blocks of 256 are 25600 frames, more than the ring's half second at 44100 Hz, so the
	// reply holds the newest 22050 and is marked as a gap.
	pair.controller->requestSound ();
	ASSERT_EQ (listener.blocks.size (), 3u);
	EXPECT_TRUE (listener.blocks[2].gap);
	EXPECT_EQ (listener.blocks[2].frames, 22050);

	pair.controller->removeSoundListener (&listener);
	pair.controller->removeSoundListener (&second);
	pair.controller->requestSound ();
	// Three replies in all; with no listener left the last request is not sent.
	EXPECT_EQ (pair.proxy.replies.size (), 3u) << "the last listener gone: no more requests";
}

TEST (SoundRequests, TheControllerIgnoresRepliesThatDoNotFit)
{
	ConnectedPair pair;
	RecordingListener listener;
	pair.controller->addSoundListener (&listener);
	const std::vector<float> frames (4 * 10, 0.25f);

	// Each fault spoils exactly one attribute of an otherwise valid reply.
	enum Fault
	{
		none,
		noRate,
		rateAsInt,
		zeroRate,
		nanRate,
		noFirst,
		negativeFirst,
		firstAsFloat,
		noDropped,
		negativeDropped,
		noFrames,
		framesAsString,
		truncatedFrame,
		oversized
	};
	struct Case
	{
		const char* what;
		Fault fault;
	};
	// The valid reply comes last, so the listener's single block can only be its own.
	const Case cases[] = {{"no sample rate", noRate},
	                      {"sample rate as an int", rateAsInt},
	                      {"zero sample rate", zeroRate},
	                      {"NaN sample rate", nanRate},
	                      {"no first frame", noFirst},
	                      {"negative first frame", negativeFirst},
	                      {"first frame as a float", firstAsFloat},
	                      {"no dropped count", noDropped},
	                      {"negative dropped count", negativeDropped},
	                      {"no frames", noFrames},
	                      {"frames as a string", framesAsString},
	                      {"a frame cut short", truncatedFrame},
	                      {"more frames than any reply holds", oversized},
	                      {"a reply that fits", none}};
	std::vector<float> huge;
	for (const Case& c : cases)
	{
		auto message = owned (new HostMessage);
		message->setMessageID (Messages::kSoundDataID);
		IAttributeList* a = message->getAttributes ();
		// The rate must be a positive float; an int under the same key, zero or NaN is rejected.
		if (c.fault == rateAsInt)
			a->setInt (Messages::kSoundSampleRateAttribute, 48000);
		else if (c.fault != noRate)
			a->setFloat (Messages::kSoundSampleRateAttribute, c.fault == zeroRate  ? 0.
			                                                  : c.fault == nanRate ? std::nan ("")
			                                                                       : 48000.);
		// The first frame must be a non-negative int, and so must the dropped count.
		if (c.fault == firstAsFloat)
			a->setFloat (Messages::kSoundFirstFrameAttribute, 5.);
		else if (c.fault != noFirst)
			a->setInt (Messages::kSoundFirstFrameAttribute, c.fault == negativeFirst ? -1 : 5);
		if (c.fault != noDropped)
			a->setInt (Messages::kSoundDroppedAttribute, c.fault == negativeDropped ? -3 : 0);
		// Frames travel as binary, four 4-byte floats a frame: 10 frames are 160 bytes, and
		// cutting 4 bytes leaves the last frame one float short.
		if (c.fault == framesAsString)
			a->setString (Messages::kSoundFramesAttribute, STR16 ("frames"));
		else if (c.fault == oversized)
		{
			// One frame more than kSoundMaxFrames, four floats a frame, with the size given in
			// bytes.
			huge.assign (size_t (4) * (Messages::kSoundMaxFrames + 1), 0.f);
			a->setBinary (Messages::kSoundFramesAttribute, huge.data (), static_cast<uint32> (huge.size () * 4));
		}
		else if (c.fault != noFrames)
			a->setBinary (Messages::kSoundFramesAttribute, frames.data (),
			              static_cast<uint32> (frames.size () * 4 - (c.fault == truncatedFrame ? 4 : 0)));
		const tresult result = pair.controller->notify (message);
		if (c.fault == none)
		{
			EXPECT_EQ (result, kResultOk);
			ASSERT_EQ (listener.blocks.size (), 1u);
			EXPECT_EQ (listener.blocks[0].frames, 10);
			// Output right of the last frame, taken from the 0.25 frames.
			EXPECT_EQ (listener.output[1][9], 0.25f);
		}
		else
		{
			EXPECT_NE (result, kResultOk) << c.what;
			EXPECT_TRUE (listener.blocks.empty ()) << c.what;
		}
		// Frees the oversized buffer after each case.
		huge = {};
	}
	pair.controller->removeSoundListener (&listener);
}

} // namespace
