#include "lv2/plugin/qxlv2soundports.h"

#include "lv2/common/qxlv2sound.h"

#include <lv2/atom/util.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <new>

namespace QXLV2 {

namespace {

// Room an answer takes besides its frames: the event, the object and property headers, the
// three numbers and the vector's header, rounded up.
constexpr uint32_t kAnswerOverhead = 256;

} // namespace

bool SoundPorts::prepare (const LV2_URID_Map* map, double sampleRate, SettingsStore& settings)
{
	usable = false;
	settingsStore = &settings;
	if (!map || !map->map)
		return false;
	auto mapUri = [map] (const char* uri) { return map->map (map->handle, uri); };
	uris.sound.map (*map);
	uris.settings.map (*map);
	uris.atomChunk = mapUri (LV2_ATOM__Chunk);
	uris.atomObject = mapUri (LV2_ATOM__Object);
	uris.atomBlank = mapUri (LV2_ATOM__Blank);
	uris.atomSequence = mapUri (LV2_ATOM__Sequence);
	uris.frameTime = mapUri (LV2_ATOM__frameTime);
	uris.stateChanged = mapUri (LV2_STATE__StateChanged);
	lv2_atom_forge_init (&forge, const_cast<LV2_URID_Map*> (map));
	answer.reset (new (std::nothrow) float[kMaxReplyFrames * kSoundValuesPerFrame]);
	if (!answer || !tap.prepare (sampleRate))
		return false;
	rate = sampleRate;
	usable = true;
	return true;
}

void SoundPorts::beginRun (uint32_t frames)
{
	requested = false;
	settingsRequested = false;
	forging = false;
	lastAnswerTime = 0;
	if (!usable)
		return;
	if (dataPort)
	{
		// The host gives the buffer's capacity in the sequence's size.
		const uint32_t capacity = dataPort->atom.size;
		lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (dataPort), capacity);
		forging = lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0) != 0;
	}
	if (!requestPort || requestPort->atom.type != uris.atomSequence)
		return;
	// Event times in frames (a sequence in beats, which no host sends to this port, counts as time 0).
	const bool inFrames = requestPort->body.unit == 0 || requestPort->body.unit == uris.frameTime;
	const auto* end = reinterpret_cast<const uint8_t*> (&requestPort->body) + requestPort->atom.size;
	LV2_ATOM_SEQUENCE_FOREACH (requestPort, event)
	{
		const LV2_Atom& body = event->body;
		const auto* bodyEnd = reinterpret_cast<const uint8_t*> (&body + 1) + body.size;
		if ((body.type != uris.atomObject && body.type != uris.atomBlank) ||
		    body.size < sizeof (LV2_Atom_Object_Body) || bodyEnd > end)
			continue;
		const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&body);
		const int64_t time = inFrames ? event->time.frames : 0;
		if (object->body.otype == uris.settings.message)
			keepSettings (*object, bodyEnd);
		else if (object->body.otype == uris.settings.request)
		{
			settingsRequested = true;
			settingsTime = time;
		}
		else if (object->body.otype == uris.sound.request)
		{
			requested = true;
			requestTime = time;
		}
	}
	// Requests are answered only where there is room for the answers (settings are kept anyway).
	if (!forging)
	{
		requested = false;
		settingsRequested = false;
		return;
	}
	// Answers go at their request's time, within this run.
	const int64_t last = frames > 0 ? frames - 1 : 0;
	settingsTime = std::max<int64_t> (0, std::min<int64_t> (settingsTime, last));
	if (!requested)
		return;
	tap.request ();
	requestTime = std::max<int64_t> (0, std::min<int64_t> (requestTime, last));
}

void SoundPorts::keepSettings (const LV2_Atom_Object& message, const uint8_t* end)
{
	const LV2_Atom* chunk = nullptr;
	lv2_atom_object_get (&message, uris.settings.key, &chunk, 0);
	// The chunk lies inside the object (lv2_atom_object_get checks only where it starts).
	if (!chunk || chunk->type != uris.atomChunk || reinterpret_cast<const uint8_t*> (chunk + 1) > end ||
	    chunk->size > static_cast<size_t> (end - reinterpret_cast<const uint8_t*> (chunk + 1)))
		return;
	// Only a different block is a change: the UI sends one when the user changes a setting.
	if (!settingsStore->holds (chunk + 1, chunk->size) && settingsStore->write (chunk + 1, chunk->size))
		stateChangePending = true;
}

void SoundPorts::answerSettings ()
{
	const uint32_t size = settingsStore->read (settingsBytes);
	if (size == 0)
		return;
	// Only whole answers: the forge writes nothing once its buffer is full, so room is checked first.
	const uint32_t needed = sizeof (LV2_Atom_Event) + sizeof (LV2_Atom_Object) + sizeof (LV2_Atom_Property_Body) +
	                        lv2_atom_pad_size (size) + 16;
	if (forge.size - forge.offset < needed)
		return;
	// Event times never go back: after a sound answer of this run, at the same time or later.
	const int64_t time = std::max (settingsTime, lastAnswerTime);
	lastAnswerTime = time;
	LV2_Atom_Forge_Frame objectFrame;
	lv2_atom_forge_frame_time (&forge, time);
	lv2_atom_forge_object (&forge, &objectFrame, 0, uris.settings.message);
	lv2_atom_forge_key (&forge, uris.settings.key);
	lv2_atom_forge_atom (&forge, size, uris.atomChunk);
	lv2_atom_forge_write (&forge, settingsBytes, size);
	lv2_atom_forge_pop (&forge, &objectFrame);
}

void SoundPorts::notifyStateChanged ()
{
	if (forge.size - forge.offset < sizeof (LV2_Atom_Event) + sizeof (LV2_Atom_Object))
		return;
	LV2_Atom_Forge_Frame objectFrame;
	lv2_atom_forge_frame_time (&forge, lastAnswerTime);
	lv2_atom_forge_object (&forge, &objectFrame, 0, uris.stateChanged);
	lv2_atom_forge_pop (&forge, &objectFrame);
	stateChangePending = false;
}

void SoundPorts::tapInput (const float* left, const float* right)
{
	tap.store (0, left);
	tap.store (1, right);
}

void SoundPorts::tapOutput (const float* left, const float* right)
{
	tap.store (2, left);
	tap.store (3, right);
}

void SoundPorts::endRun ()
{
	if (!forging)
		return;
	if (requested)
	{
		const uint32_t room = forge.size - forge.offset;
		const int64_t fit =
		    room > kAnswerOverhead ? (room - kAnswerOverhead) / (kSoundValuesPerFrame * sizeof (float)) : 0;
		const int64_t most = fit < kMaxReplyFrames ? fit : kMaxReplyFrames;
		const QXSoundRing::Read read = most > 0 ? tap.drain (answer.get (), most) : QXSoundRing::Read {};
		if (read.frames > 0)
		{
			LV2_Atom_Forge_Frame objectFrame;
			lv2_atom_forge_frame_time (&forge, requestTime);
			lastAnswerTime = requestTime;
			lv2_atom_forge_object (&forge, &objectFrame, 0, uris.sound.data);
			lv2_atom_forge_key (&forge, uris.sound.sampleRate);
			lv2_atom_forge_double (&forge, rate);
			lv2_atom_forge_key (&forge, uris.sound.firstFrame);
			lv2_atom_forge_long (&forge, read.firstIndex);
			lv2_atom_forge_key (&forge, uris.sound.dropped);
			lv2_atom_forge_long (&forge, read.dropped);
			lv2_atom_forge_key (&forge, uris.sound.frames);
			lv2_atom_forge_vector (&forge, sizeof (float), forge.Float,
			                       static_cast<uint32_t> (read.frames * kSoundValuesPerFrame), answer.get ());
			lv2_atom_forge_pop (&forge, &objectFrame);
		}
	}
	if (settingsRequested)
		answerSettings ();
	if (stateChangePending)
		notifyStateChanged ();
	lv2_atom_forge_pop (&forge, &sequenceFrame);
}

} // namespace QXLV2
