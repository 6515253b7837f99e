// The Windows module entry points. The DLL's instance handle, which Windows passes to DllMain when
// it loads the library, is kept as the module's: resources are found next to the file it names.
#include "public.sdk/source/main/moduleentry.h"

#include "pluginterfaces/base/fplatform.h"

#include <windows.h>

#include <atomic>

namespace {
std::atomic<HINSTANCE> moduleInstance {nullptr};
} // namespace

void* Steinberg::getModuleHandle ()
{
	return moduleInstance.load ();
}

extern "C"
{
	// Only keeps the handle. DllMain runs under the loader lock: nothing is released here, and the
	// module keeps nothing whose static destructor would release a system object at unloading
	// (the editor's graphics objects go when the last editor closes and in ExitDll).
	BOOL WINAPI DllMain (HINSTANCE instance, DWORD reason, LPVOID)
	{
		if (reason == DLL_PROCESS_ATTACH)
			moduleInstance.store (instance);
		return TRUE;
	}

	SMTG_EXPORT_SYMBOL bool InitDll ()
	{
		return Steinberg::enterModule ();
	}

	SMTG_EXPORT_SYMBOL bool ExitDll ()
	{
		return Steinberg::exitModule ();
	}

} // extern "C"
