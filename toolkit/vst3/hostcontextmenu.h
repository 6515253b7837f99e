// The host's context menu for a parameter (IComponentHandler3::createContextMenu): automation,
// MIDI learn and the like, with the editor delegate's own entries added, shown by the host.
#pragma once

#include "../lib/controls/coptionmenu.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace VSTGUI {

// Asks the host for its menu for the parameter (null: a generic menu), adds the entries of
// `entries` (may be null) and pops it up at x, y (the view's pixels). The menu is released when
// popup returns. False when the host has no IComponentHandler3 or returns no menu.
bool popupHostContextMenu (Steinberg::Vst::IComponentHandler* handler, Steinberg::IPlugView* view,
                           const Steinberg::Vst::ParamID* paramID, COptionMenu* entries, Steinberg::int32 x,
                           Steinberg::int32 y);

} // namespace VSTGUI
