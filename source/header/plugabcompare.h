// A/B comparison: two slots of sound settings (level and bands), A active at first. The active
// slot's values are the parameters themselves; the other slot is kept in the controller's editor
// settings (activeSlot, otherSlotHeld, otherSlot), so it travels in the controller's state.
#pragma once

#include "source/plugcontroller.h"

namespace Steinberg {
namespace Vst {

// Makes the other slot the active one: its values are set as one recorded edit per changed
// parameter (the bypass stays), and the slot left holds the values it had. An empty other slot
// takes the current values (nothing changes). Returns the number of parameters edited.
int switchSlot (PlugController& controller);

// Copies the active slot into the other one ("copy A to B" while A is active, "B to A" while B
// is): both then hold the same values. No parameter changes.
void copyActiveSlot (PlugController& controller);

} // namespace Vst
} // namespace Steinberg
