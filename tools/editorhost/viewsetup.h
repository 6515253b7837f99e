// What a host does with a plug-in's view before it makes a window for it, the same on every
// platform: it checks that the view can be embedded in its kind of window, hands it the content
// scale and asks its size.
#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <optional>
#include <string>

namespace QXHost {

// The view's size once it is ready to be attached with platformType; empty, with the reason in
// error, when it cannot be shown. windowKind names the platform's window in that reason ("an X11
// window"). A scale above 0 goes to views that support content scaling (0: the host sets none). A
// zoom above 0 (percent) sizes a resizable view before it is attached, as a host restoring a
// window's size does: the view's nearest allowed size to its size times zoomPercent / 100.
std::optional<Steinberg::ViewRect> prepareView (Steinberg::IPlugView* view, Steinberg::FIDString platformType,
                                                const std::string& windowKind, double scale, double zoomPercent,
                                                std::string* error);

} // namespace QXHost
