// What the VST 3 editor needs of the platform it runs on: the type of window handle that hosts
// hand it, the event loop that drives its window and the toolkit's timers on the host's UI thread,
// and its window inside the host's. One side per platform: linux/ (X11 window ID, the host's
// Linux::IRunLoop) and windows/ (HWND, Win32 timers).
#pragma once

#include "../platform/platformwindow.h"

#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <string>

namespace VSTGUI {
namespace EditorPlatform {

// The one platform type the editor accepts here (kPlatformTypeX11EmbedWindowID, kPlatformTypeHWND).
Steinberg::FIDString windowType ();

// The loop for an editor whose host set this plug frame; null (and why in error) when the host
// offers none that the platform needs.
std::unique_ptr<Platform::IEventLoop> createEventLoop (Steinberg::IPlugFrame* plugFrame, std::string* error);

// The editor's window as a child of the host's (parent as handed to IPlugView::attached).
std::unique_ptr<Platform::IWindow> createWindow (void* parent, int width, int height, double contentScale,
                                                 Platform::IWindowClient& client, Platform::IEventLoop& loop,
                                                 std::string* error);

// The content scale that an editor opened now would most likely get from the window system before
// it has a window (on Windows: the system's DPI as the host's thread sees it, over 96); 1 where
// the host tells it (X11).
double displayScale ();

// The file that this module's code was loaded from (the .so, the DLL), with links resolved;
// empty when it cannot be found.
std::string moduleFilePath ();
// True for a path that does not depend on the current folder.
bool isAbsolutePath (const std::string& path);

// Gives back what the platform side keeps for the module's lifetime (on Windows the graphics
// libraries' objects, and the window class when no window uses it); called at the module's exit.
void releaseModuleResources ();

// Called when no editor of the module is open any more: gives back what open editors share and the
// next one makes again. On Windows the Direct2D, DirectWrite and WIC objects (factories, the
// windows' render target, the font cache), so that none is left for the module's unloading: a host
// may unload with FreeLibrary alone, and releasing them then (DllMain, under the loader lock) can
// hang. On Linux nothing (cairo's caches may go only when no cairo object is alive).
void releaseEditorGraphics ();

} // namespace EditorPlatform
} // namespace VSTGUI
