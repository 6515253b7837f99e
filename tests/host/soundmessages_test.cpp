// The sound request and reply through the built bundle: the processor and the controller from the
// module, connected as a host does; then through a peer between them, as a host that keeps them in
// separate processes connects them, which records every reply and passes it on to the controller;
// and without a connection.
#include "hostsupport.h"
#include "tests/support/soundpeer.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using QXTest::SoundPeer;

namespace {

IPtr<IMessage> soundRequest ()
{
	auto message = owned (new HostMessage);
	message->setMessageID (Messages::kSoundRequestID);
	return message;
}

// Stereo noise in, a separate output; the instance processes it.
struct Blocks
{
	explicit Blocks (int size, unsigned seed)
	: left (QXTest::noise (size, seed)), right (QXTest::noise (size, seed + 1))
	{
		for (int c = 0; c < 2; ++c)
		{
			in[c].assign (c ? right.begin () : left.begin (), c ? right.end () : left.end ());
			out[c].assign (static_cast<size_t> (size), 0.f);
			ins[c] = in[c].data ();
			outs[c] = out[c].data ();
		}
	}
	std::vector<double> left, right;
	std::vector<float> in[2], out[2];
	float* ins[2];
	float* outs[2];
};

TEST (SoundMessages, TheBundlesProcessorAnswersRequestsWithItsSoundAndItsControllerTakesTheReplies)
{
	auto module = QXTest::loadBuiltBundle ();
	ASSERT_TRUE (module);
	auto instance = QXTest::makeInstance (module, 44100., 512, kSample32);
	ASSERT_TRUE (instance);
	FUnknownPtr<IConnectionPoint> processor (instance->component ());
	FUnknownPtr<IConnectionPoint> controller (instance->controller ());
	ASSERT_TRUE (processor && controller);
	instance->start ();

	// Connected directly, as the instance is: the request is answered (to the controller).
	EXPECT_EQ (processor->notify (soundRequest ()), kResultOk);

	// Through a peer between the two.
	SoundPeer peer;
	peer.forwardTo = controller;
	processor->disconnect (controller);
	ASSERT_EQ (processor->connect (&peer), kResultOk);
	ASSERT_EQ (processor->notify (soundRequest ()), kResultOk);
	EXPECT_TRUE (peer.replies.empty ()) << "disconnecting switched the tap off: nothing to send";
	Blocks before (64, 3);
	ASSERT_EQ (instance->process (before.ins, before.outs, 64), kResultOk);
	ASSERT_EQ (processor->notify (soundRequest ()), kResultOk);
	ASSERT_EQ (peer.replies.size (), 1u);
	EXPECT_EQ (peer.replies[0].sampleRate, 44100.);
	EXPECT_EQ (peer.forwardResult, kResultOk) << "the controller takes the reply";

	// With band 16 raised, so that the output differs from the input.
	QXHost::ParameterChanges boost (1, 1);
	boost.add (16, 0, 1.);
	Blocks first (512, 7), second (300, 9);
	ASSERT_EQ (instance->process (first.ins, first.outs, 512, &boost), kResultOk);
	ASSERT_EQ (instance->process (second.ins, second.outs, 300), kResultOk);
	ASSERT_EQ (processor->notify (soundRequest ()), kResultOk);
	ASSERT_EQ (peer.replies.size (), 2u);
	const QXTest::SoundReply& reply = peer.replies[1];
	EXPECT_EQ (reply.firstFrame, peer.replies[0].firstFrame + peer.replies[0].frameCount ());
	EXPECT_EQ (reply.dropped, 0);
	ASSERT_EQ (reply.frameCount (), 812);
	EXPECT_EQ (peer.forwardResult, kResultOk);
	int differing = 0;
	for (int n = 0; n < 812; ++n)
	{
		const Blocks& b = n < 512 ? first : second;
		const int i = n < 512 ? n : n - 512;
		const float* frame = &reply.frames[4 * n];
		ASSERT_EQ (frame[0], b.in[0][i]) << n;
		ASSERT_EQ (frame[1], b.in[1][i]) << n;
		ASSERT_EQ (frame[2], b.out[0][i]) << n;
		ASSERT_EQ (frame[3], b.out[1][i]) << n;
		differing += frame[2] != frame[0];
	}
	EXPECT_GT (differing, 400) << "the output is the equalised sound";

	// A reply that does not fit is refused by the controller.
	auto damaged = owned (new HostMessage);
	damaged->setMessageID (Messages::kSoundDataID);
	damaged->getAttributes ()->setFloat (Messages::kSoundSampleRateAttribute, 44100.);
	damaged->getAttributes ()->setInt (Messages::kSoundFirstFrameAttribute, 0);
	damaged->getAttributes ()->setInt (Messages::kSoundDroppedAttribute, 0);
	const float frames[7] = {};
	damaged->getAttributes ()->setBinary (Messages::kSoundFramesAttribute, frames, sizeof (frames));
	EXPECT_NE (controller->notify (damaged), kResultOk);

	// Not connected: a request is refused, nothing is sent, and the tap is off.
	processor->disconnect (&peer);
	EXPECT_EQ (processor->notify (soundRequest ()), kResultFalse);
	ASSERT_EQ (instance->process (first.ins, first.outs, 512), kResultOk);
	EXPECT_EQ (peer.replies.size (), 2u);
	ASSERT_EQ (processor->connect (&peer), kResultOk);
	ASSERT_EQ (processor->notify (soundRequest ()), kResultOk);
	EXPECT_EQ (peer.replies.size (), 2u) << "nothing was tapped while unconnected";

	// Back as the host had them.
	processor->disconnect (&peer);
	processor->connect (controller);
	instance->stop ();
}

} // namespace
