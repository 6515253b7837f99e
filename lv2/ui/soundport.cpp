#include "soundport.h"

#include "lv2/common/qxlv2ports.h"
#include "portevent.h"
#include "lv2/common/qxlv2soundurids.h"
#include "source/plugmessages.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>

#include <cstring>

namespace QXLV2 {

using namespace Steinberg;
using namespace Steinberg::Vst;

IMPLEMENT_FUNKNOWN_METHODS (SoundPort, IConnectionPoint, IConnectionPoint::iid)

SoundPort::SoundPort (LV2UI_Write_Function w, LV2UI_Controller c, const LV2_URID_Map* map)
: write (w), hostController (c)
{
	FUNKNOWN_CTOR
	if (!map || !map->map)
		return;
	auto uri = [map] (const char* text) { return map->map (map->handle, text); };
	urids.eventTransfer = uri (LV2_ATOM__eventTransfer);
	urids.object = uri (LV2_ATOM__Object);
	urids.blank = uri (LV2_ATOM__Blank);
	urids.doubleType = uri (LV2_ATOM__Double);
	urids.longType = uri (LV2_ATOM__Long);
	urids.vector = uri (LV2_ATOM__Vector);
	urids.floatType = uri (LV2_ATOM__Float);
	urids.sound.map (*map);
}

tresult PLUGIN_API SoundPort::connect (IConnectionPoint* other)
{
	return other ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API SoundPort::disconnect (IConnectionPoint*)
{
	return kResultOk;
}

tresult PLUGIN_API SoundPort::notify (IMessage* message)
{
	if (!message || !message->getMessageID () || std::strcmp (message->getMessageID (), Messages::kSoundRequestID) != 0)
		return kResultFalse;
	if (!write || !urids.eventTransfer)
		return kResultFalse;
	LV2_Atom_Object request {};
	request.atom.size = sizeof request.body;
	request.atom.type = urids.object;
	request.body.id = 0;
	request.body.otype = urids.sound.request;
	write (hostController, kSoundRequest, sizeof request, urids.eventTransfer, &request);
	return kResultOk;
}

bool SoundPort::receive (uint32_t format, uint32_t bufferSize, const void* buffer)
{
	if (!controller || !urids.eventTransfer || format != urids.eventTransfer)
		return false;
	const LV2_Atom_Object* object = eventObject (bufferSize, buffer, urids.object, urids.blank, urids.sound.data);
	if (!object)
		return false;

	const LV2_Atom* rate = nullptr;
	const LV2_Atom* first = nullptr;
	const LV2_Atom* dropped = nullptr;
	const LV2_Atom* frames = nullptr;
	lv2_atom_object_get (object, urids.sound.sampleRate, &rate, urids.sound.firstFrame, &first, urids.sound.dropped,
	                     &dropped, urids.sound.frames, &frames, 0);
	if (!liesInside (object, rate) || !liesInside (object, first) || !liesInside (object, dropped) ||
	    !liesInside (object, frames))
		return false;
	if (!rate || rate->type != urids.doubleType || rate->size != sizeof (double) || !first ||
	    first->type != urids.longType || first->size != sizeof (int64_t) || !dropped ||
	    dropped->type != urids.longType || dropped->size != sizeof (int64_t) || !frames ||
	    frames->type != urids.vector || frames->size < sizeof (LV2_Atom_Vector_Body))
		return false;
	const auto* vector = reinterpret_cast<const LV2_Atom_Vector*> (frames);
	const uint32_t bytes = frames->size - static_cast<uint32_t> (sizeof (LV2_Atom_Vector_Body));
	if (vector->body.child_type != urids.floatType || vector->body.child_size != sizeof (float) ||
	    bytes % Messages::kSoundFrameBytes != 0)
		return false;

	// The same fields and frame layout as the processor's reply in a VST 3 host; the controller
	// checks the values.
	IPtr<IMessage> message = owned (new HostMessage);
	message->setMessageID (Messages::kSoundDataID);
	IAttributeList* attributes = message->getAttributes ();
	attributes->setFloat (Messages::kSoundSampleRateAttribute, reinterpret_cast<const LV2_Atom_Double*> (rate)->body);
	attributes->setInt (Messages::kSoundFirstFrameAttribute, reinterpret_cast<const LV2_Atom_Long*> (first)->body);
	attributes->setInt (Messages::kSoundDroppedAttribute, reinterpret_cast<const LV2_Atom_Long*> (dropped)->body);
	attributes->setBinary (Messages::kSoundFramesAttribute, vector + 1, bytes);
	if (controller->notify (message) != kResultOk)
		return false;
	answerSampleRate = reinterpret_cast<const LV2_Atom_Double*> (rate)->body;
	return true;
}

} // namespace QXLV2
