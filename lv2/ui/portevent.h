// What the plug-in sends the UI on its atom output, read safely: an event-transfer atom object that
// fits in the buffer the host gives, and values that lie whole inside it (lv2_atom_object_get
// checks only where each value starts).
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstddef>
#include <cstdint>

namespace QXLV2 {

// The event's object when it is an atom object (or blank node) of type `type` inside its buffer;
// null for anything else.
inline const LV2_Atom_Object* eventObject (uint32_t bufferSize, const void* buffer, LV2_URID object, LV2_URID blank,
                                           LV2_URID type)
{
	if (!buffer || bufferSize < sizeof (LV2_Atom_Object))
		return nullptr;
	const auto* event = static_cast<const LV2_Atom_Object*> (buffer);
	if (event->atom.size > bufferSize - sizeof (LV2_Atom) || event->atom.size < sizeof event->body ||
	    (event->atom.type != object && event->atom.type != blank) || event->body.otype != type)
		return nullptr;
	return event;
}

// Whether `value` (null: no) lies whole inside `object`.
inline bool liesInside (const LV2_Atom_Object* object, const LV2_Atom* value)
{
	const auto* end = reinterpret_cast<const uint8_t*> (object) + sizeof (LV2_Atom) + object->atom.size;
	const auto* start = reinterpret_cast<const uint8_t*> (value);
	return value && start + sizeof (LV2_Atom) <= end &&
	       value->size <= static_cast<size_t> (end - start - sizeof (LV2_Atom));
}

} // namespace QXLV2
