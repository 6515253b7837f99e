#include "settingsport.h"

#include "lv2/common/qxlv2ports.h"
#include "portevent.h"
#include "source/plugcontroller.h"

#include "public.sdk/source/common/memorystream.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>

#include <cstring>
#include <vector>

namespace QXLV2 {

using namespace Steinberg;
using namespace Steinberg::Vst;

SettingsPort::SettingsPort (LV2UI_Write_Function w, LV2UI_Controller c, const LV2_URID_Map* map)
: write (w), hostController (c)
{
	if (!map || !map->map)
		return;
	auto uri = [map] (const char* text) { return map->map (map->handle, text); };
	urids.eventTransfer = uri (LV2_ATOM__eventTransfer);
	urids.object = uri (LV2_ATOM__Object);
	urids.blank = uri (LV2_ATOM__Blank);
	urids.chunk = uri (LV2_ATOM__Chunk);
	urids.settings.map (*map);
}

void SettingsPort::start (PlugController* c)
{
	stop ();
	controller = c;
	if (!controller || !write || !urids.eventTransfer)
		return;
	LV2_Atom_Object request {};
	request.atom.size = sizeof request.body;
	request.atom.type = urids.object;
	request.body.otype = urids.settings.request;
	write (hostController, kSoundRequest, sizeof request, urids.eventTransfer, &request);
}

void SettingsPort::follow ()
{
	unfollow ();
	if (!controller || !write || !urids.eventTransfer)
		return;
	controller->addDependent (this);
	following = true;
}

void SettingsPort::unfollow ()
{
	if (following && controller)
		controller->removeDependent (this);
	following = false;
}

void SettingsPort::stop ()
{
	unfollow ();
	controller = nullptr;
}

void PLUGIN_API SettingsPort::update (FUnknown*, int32 message)
{
	if (message == PlugController::kEditorSettingsChanged && !applying)
		send ();
}

void SettingsPort::send ()
{
	if (!controller || !write || !urids.eventTransfer)
		return;
	MemoryStream block;
	if (controller->getState (&block) != kResultOk || block.getSize () <= 0 ||
	    block.getSize () > kMaxEditorSettingsBytes)
		return;
	const auto size = static_cast<uint32_t> (block.getSize ());
	// The object, its one property's header, the chunk's bytes.
	std::vector<uint8_t> message (sizeof (LV2_Atom_Object) + sizeof (LV2_Atom_Property_Body) + size);
	auto* object = reinterpret_cast<LV2_Atom_Object*> (message.data ());
	object->atom.size = static_cast<uint32_t> (message.size () - sizeof (LV2_Atom));
	object->atom.type = urids.object;
	object->body.id = 0;
	object->body.otype = urids.settings.message;
	auto* property = reinterpret_cast<LV2_Atom_Property_Body*> (object + 1);
	property->key = urids.settings.key;
	property->context = 0;
	property->value.size = size;
	property->value.type = urids.chunk;
	std::memcpy (property + 1, block.getData (), size);
	write (hostController, kSoundRequest, static_cast<uint32_t> (message.size ()), urids.eventTransfer,
	       message.data ());
}

bool SettingsPort::receive (uint32_t format, uint32_t bufferSize, const void* buffer)
{
	if (!controller || !urids.eventTransfer || format != urids.eventTransfer)
		return false;
	const LV2_Atom_Object* object = eventObject (bufferSize, buffer, urids.object, urids.blank, urids.settings.message);
	if (!object)
		return false;
	const LV2_Atom* chunk = nullptr;
	lv2_atom_object_get (object, urids.settings.key, &chunk, 0);
	if (!liesInside (object, chunk) || chunk->type != urids.chunk || chunk->size > kMaxEditorSettingsBytes)
		return false;
	MemoryStream block (const_cast<LV2_Atom*> (chunk + 1), chunk->size);
	applying = true;
	controller->setState (&block);
	applying = false;
	return true;
}

} // namespace QXLV2
