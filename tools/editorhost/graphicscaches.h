// Empties the process-wide caches of cairo and fontconfig (fonts, patterns, configuration). Only
// for when no cairo object is alive any more: a host about to exit, or a test before it asks a
// leak checker, so that the checker reports the plug-in's own leaks and not the libraries' caches.
#pragma once

namespace QXHost {

void releaseGraphicsCaches ();

} // namespace QXHost
