// A connection point that stands where the controller would (or between the two, as a host that
// keeps them apart does): it records every sound reply it is sent, and can pass each message on.
// A stack object: it counts no references.
#pragma once

#include "source/plugmessages.h"

#include "pluginterfaces/vst/ivstmessage.h"

#include <cstring>
#include <vector>

namespace QXTest {

using namespace Steinberg;
using namespace Steinberg::Vst;

struct SoundReply
{
	double sampleRate {0.};
	int64 firstFrame {-1};
	int64 dropped {-1};
	std::vector<float> frames; // four values a frame
	int64 frameCount () const { return static_cast<int64> (frames.size () / 4); }
};

class SoundPeer final : public IConnectionPoint
{
public:
	tresult PLUGIN_API connect (IConnectionPoint*) override { return kResultOk; }
	tresult PLUGIN_API disconnect (IConnectionPoint*) override { return kResultOk; }
	tresult PLUGIN_API notify (IMessage* message) override
	{
		++messages;
		if (forwardTo)
			forwardResult = forwardTo->notify (message);
		if (!message || std::strcmp (message->getMessageID (), Messages::kSoundDataID) != 0)
			return kResultOk;
		IAttributeList* attributes = message->getAttributes ();
		SoundReply reply;
		const void* data = nullptr;
		uint32 bytes = 0;
		if (attributes->getFloat (Messages::kSoundSampleRateAttribute, reply.sampleRate) != kResultOk ||
		    attributes->getInt (Messages::kSoundFirstFrameAttribute, reply.firstFrame) != kResultOk ||
		    attributes->getInt (Messages::kSoundDroppedAttribute, reply.dropped) != kResultOk ||
		    attributes->getBinary (Messages::kSoundFramesAttribute, data, bytes) != kResultOk || bytes % 16 != 0)
		{
			++malformed;
			return kResultOk;
		}
		reply.frames.resize (bytes / sizeof (float));
		if (bytes > 0)
			std::memcpy (reply.frames.data (), data, bytes);
		replies.push_back (std::move (reply));
		return kResultOk;
	}
	tresult PLUGIN_API queryInterface (const TUID wanted, void** object) override
	{
		if (FUnknownPrivate::iidEqual (wanted, IConnectionPoint::iid) ||
		    FUnknownPrivate::iidEqual (wanted, FUnknown::iid))
		{
			*object = static_cast<IConnectionPoint*> (this);
			return kResultOk;
		}
		*object = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return 1; }
	uint32 PLUGIN_API release () override { return 1; }

	std::vector<SoundReply> replies;
	int messages {0};
	int malformed {0};
	IConnectionPoint* forwardTo {nullptr};
	tresult forwardResult {kResultFalse};
};

} // namespace QXTest
