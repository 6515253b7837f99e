// The platform's module entry points as a host calls them: Linux passes the library's handle to
// ModuleEntry; Windows announces the handle through DllMain when it loads the DLL and then calls
// InitDll.
#pragma once

namespace qxtest {

// What the platform does when it loads the library with this handle.
void loadLibrary (void* handle);
bool moduleEntry (void* handle);
bool moduleExit ();

} // namespace qxtest
