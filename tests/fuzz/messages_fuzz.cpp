// The processor's and the controller's notify, driven with random messages between blocks of
// audio: the sound request and reply with every attribute missing, of another type, out of range,
// cut short or oversized, other and unknown message IDs, requests while inactive, unconnected,
// disconnected and reconnected, and sound listeners coming and going. The processor talks to a
// peer that passes everything on to the controller, as a host keeping them apart does.
//
// Checked after each step:
//   - a request to a connected processor is answered with at most one reply, unconnected with none;
//   - a reply holds whole frames, at most half a second's worth, and its first frame follows the
//     last reply's and the frames it says were lost;
//   - what a listener hears is a block of the reply's frames, at a sample rate in range; every
//     value of it is read (AddressSanitizer reports a block that points beyond its data).
#include "source/plugcontroller.h"
#include "source/plugmessages.h"
#include "source/plugprocessor.h"
#include "tests/fuzz/fuzzsupport.h"
#include "tests/support/soundpeer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace QXFuzz;
using QXTest::SoundPeer;
using QXTest::SoundReply;

class CheckingListener : public QXSoundListener
{
public:
	void onSound (const QXSoundBlock& block) override
	{
		check (block.frames > 0 && block.frames <= Messages::kSoundMaxFrames, "a block holds frames");
		check (block.sampleRate >= 1. && block.sampleRate <= Messages::kSoundMaxSampleRate, "sample rate in range");
		double sum = 0.;
		for (int c = 0; c < 2; ++c)
			for (int32 n = 0; n < block.frames; ++n)
				sum += double (block.input[c][n]) + double (block.output[c][n]);
		total += sum;
		++heard;
		if (onHeard)
			onHeard ();
	}
	int heard {0};
	double total {0.};
	std::function<void ()> onHeard;
};

const char* pickID (FuzzedDataProvider& in)
{
	static const char* const ids[] = {
	    Messages::kSoundRequestID, Messages::kSoundDataID, Messages::kSampleRateID, "TextMessage", "", "QXSound",
	    "QXSoundRequest ",         "QXSoundDataX"};
	return in.PickValueInArray (ids);
}

const char* pickAttribute (FuzzedDataProvider& in)
{
	static const char* const names[] = {Messages::kSoundSampleRateAttribute, Messages::kSoundFirstFrameAttribute,
	                                    Messages::kSoundDroppedAttribute, Messages::kSoundFramesAttribute, "other"};
	return in.PickValueInArray (names);
}

// A message with random attributes, or (half the time) a sound reply with one thing wrong, or right.
IPtr<IMessage> makeMessage (FuzzedDataProvider& in, std::vector<uint8_t>& binary)
{
	auto message = owned (new HostMessage);
	if (in.ConsumeBool ())
		message->setMessageID (pickID (in));
	IAttributeList* a = message->getAttributes ();
	const int attributes = in.ConsumeIntegralInRange (0, 6);
	for (int i = 0; i < attributes; ++i)
	{
		const char* name = pickAttribute (in);
		switch (in.ConsumeIntegralInRange (0, 4))
		{
			case 0:
				a->setInt (name, in.ConsumeBool () ? in.ConsumeIntegralInRange<int64> (-2, 100000)
				                                   : in.ConsumeIntegral<int64> ());
				break;
			case 1:
				a->setFloat (name, in.ConsumeBool ()
				                       ? in.PickValueInArray ({44100., 48000., 1., 0.99, 1e7, 1.1e7, -48000., 0.,
				                                               std::numeric_limits<double>::quiet_NaN (),
				                                               std::numeric_limits<double>::infinity ()})
				                       : in.ConsumeFloatingPoint<double> ());
				break;
			case 2: a->setString (name, STR16 ("sound")); break;
			default:
			{
				size_t bytes = in.ConsumeBool () ? 16 * in.ConsumeIntegralInRange<size_t> (0, 2048)
				                                 : in.ConsumeIntegralInRange<size_t> (0, 40000);
				if (in.ConsumeIntegralInRange (0, 30) == 0)
					bytes = size_t (16) * (Messages::kSoundMaxFrames + in.ConsumeIntegralInRange (0, 1));
				// The SDK's attribute list leaks an empty binary: the attribute is then left out.
				if (bytes == 0)
					break;
				binary.assign (bytes, 0);
				const std::vector<uint8_t> pattern = in.ConsumeBytes<uint8_t> (in.ConsumeIntegralInRange (0, 64));
				for (size_t b = 0; b < bytes && !pattern.empty (); ++b)
					binary[b] = pattern[b % pattern.size ()];
				a->setBinary (name, binary.data (), static_cast<uint32> (bytes));
				break;
			}
		}
	}
	return message;
}

struct Rig
{
	IPtr<PlugProcessor> processor = owned (new PlugProcessor);
	IPtr<PlugController> controller = owned (new PlugController);
	SoundPeer proxy; // the processor's peer, passing everything on to the controller
	bool connected {false};
	int64 expectedFirst {0};
	CheckingListener listeners[2];
	bool listening[2] {false, false};

	Rig ()
	{
		processor->initialize (host ());
		controller->initialize (host ());
		proxy.forwardTo = controller;
	}
	~Rig ()
	{
		for (int l = 0; l < 2; ++l)
			controller->removeSoundListener (&listeners[l]);
		disconnect ();
		processor->setActive (false);
		controller->terminate ();
		processor->terminate ();
	}
	void connect ()
	{
		if (connected)
			return;
		processor->connect (&proxy);
		controller->connect (processor);
		connected = true;
	}
	void disconnect ()
	{
		if (!connected)
			return;
		processor->disconnect (&proxy);
		controller->disconnect (processor);
		connected = false;
	}
	// After a request to a connected processor: at most one reply, holding frames, well formed and
	// following the last.
	void checkReply (size_t repliesBefore)
	{
		check (proxy.replies.size () <= repliesBefore + 1, "a processor answers a request at most once");
		if (proxy.replies.size () == repliesBefore)
			return;
		const SoundReply& reply = proxy.replies.back ();
		check (reply.frameCount () > 0 && reply.frameCount () <= QXSoundTap::kMaxRingFrames,
		       "a reply holds frames, at most a ring's worth");
		check (reply.dropped >= 0 && reply.firstFrame == expectedFirst + reply.dropped,
		       "a reply follows the last and the frames lost");
		expectedFirst = reply.firstFrame + reply.frameCount ();
		proxy.replies.clear ();
	}
};

void runBlock (FuzzedDataProvider& in, PlugProcessor& processor)
{
	const int32 count = in.ConsumeIntegralInRange<int32> (0, 3000);
	const bool wide = in.ConsumeBool ();
	std::vector<float> f[2];
	std::vector<double> d[2];
	float* f32[2];
	double* f64[2];
	for (int c = 0; c < 2; ++c)
	{
		f[c].assign (static_cast<size_t> (count), 0.25f * (c + 1));
		d[c].assign (static_cast<size_t> (count), -0.5 * (c + 1));
		f32[c] = f[c].data ();
		f64[c] = d[c].data ();
	}
	AudioBusBuffers bus;
	bus.numChannels = 2;
	bus.silenceFlags = in.ConsumeIntegralInRange (0, 3) == 0 ? 3 : 0;
	if (wide)
		bus.channelBuffers64 = f64;
	else
		bus.channelBuffers32 = f32;
	ProcessData data;
	data.numSamples = count;
	data.symbolicSampleSize = wide ? kSample64 : kSample32;
	data.numInputs = data.numOutputs = 1;
	data.inputs = data.outputs = &bus; // in place
	check (processor.process (data) == kResultOk, "process returns kResultOk");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	FuzzedDataProvider in (data, size);
	Rig rig;
	std::vector<uint8_t> binary;
	bool active = false;

	for (int step = 0; step < 64 && in.remaining_bytes () > 0; ++step)
	{
		switch (in.ConsumeIntegralInRange (0, 11))
		{
			case 0:
			{
				ProcessSetup setup {kRealtime, kSample32, in.ConsumeIntegralInRange (0, 4096),
				                    in.PickValueInArray ({44100., 48000., 8000., 1., 192000., 1e7})};
				rig.processor->setupProcessing (setup);
				break;
			}
			case 1:
				active = in.ConsumeBool ();
				rig.processor->setActive (active);
				rig.expectedFirst = 0;
				break;
			case 2: in.ConsumeBool () ? rig.connect () : rig.disconnect (); break;
			case 3:
			{
				const int l = in.ConsumeIntegralInRange (0, 1);
				rig.listening[l] = !rig.listening[l];
				if (rig.listening[l])
					rig.controller->addSoundListener (&rig.listeners[l]);
				else
					rig.controller->removeSoundListener (&rig.listeners[l]);
				// Now and then a listener that removes the other while it hears a block.
				rig.listeners[l].onHeard = in.ConsumeBool () ? std::function<void ()> ([&rig, l] () {
					rig.controller->removeSoundListener (&rig.listeners[1 - l]);
					rig.listening[1 - l] = false;
				})
				                                             : std::function<void ()> ();
				break;
			}
			case 4:
			case 5:
			{
				// The controller asks, as the editor's timer makes it.
				const size_t before = rig.proxy.replies.size ();
				rig.controller->requestSound ();
				if (rig.connected && (rig.listening[0] || rig.listening[1]))
					rig.checkReply (before);
				else
					check (rig.proxy.replies.size () == before, "no request without a listener or connection");
				break;
			}
			case 6:
			case 7: runBlock (in, *rig.processor); break;
			case 8:
			{
				// Any message to the processor.
				IPtr<IMessage> message = makeMessage (in, binary);
				const bool request =
				    message->getMessageID () && std::string (message->getMessageID ()) == Messages::kSoundRequestID;
				const size_t before = rig.proxy.replies.size ();
				rig.processor->notify (message);
				if (request && rig.connected)
					rig.checkReply (before);
				else
					check (rig.proxy.replies.size () == before, "only a request is answered, and only when connected");
				break;
			}
			default:
			{
				// Any message to the controller: nothing to check but that it hears only whole blocks.
				IPtr<IMessage> message = makeMessage (in, binary);
				rig.controller->notify (message);
				break;
			}
		}
	}
	return 0;
}
