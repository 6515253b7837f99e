// The module entry: a host calls the platform's exported entry point after loading the library
// (ModuleEntry on Linux, InitDll on Windows) and its exit point before unloading it (ModuleExit,
// ExitDll). The first entry runs InitModule, the exit that brings the entry count back to zero runs
// DeinitModule; the plug-in defines both hooks.
#pragma once

bool InitModule ();
bool DeinitModule ();

namespace Steinberg {
// The module's handle: on Linux the one the host passed to ModuleEntry, on Windows the DLL's
// instance handle from its load notification (nullptr before either).
void* getModuleHandle ();

// The entry counting that both platforms' entry points share: enterModule runs InitModule on the
// first entry and returns its result, else true; exitModule runs DeinitModule on the exit that
// matches the first entry and returns its result, returns false for an exit without an entry and
// true otherwise.
bool enterModule ();
bool exitModule ();
} // namespace Steinberg
