// The Linux module entry: the host calls the exported ModuleEntry after loading the library and
// ModuleExit before unloading it. The first entry runs InitModule, the exit that brings the entry
// count back to zero runs DeinitModule; the plug-in defines both hooks.
#pragma once

bool InitModule ();
bool DeinitModule ();

namespace Steinberg {
// The handle that the host passed to ModuleEntry (nullptr before the first entry).
void* getModuleHandle ();
} // namespace Steinberg
