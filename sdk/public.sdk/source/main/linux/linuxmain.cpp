// The Linux module entry points. The handle that the first entry brings is kept as the module's.
#include "public.sdk/source/main/moduleentry.h"

#include "pluginterfaces/base/fplatform.h"

#include <atomic>

namespace {
std::atomic<void*> moduleHandle {nullptr};
} // namespace

void* Steinberg::getModuleHandle ()
{
	return moduleHandle.load ();
}

extern "C" {

SMTG_EXPORT_SYMBOL bool ModuleEntry (void* sharedLibraryHandle)
{
	void* none = nullptr;
	moduleHandle.compare_exchange_strong (none, sharedLibraryHandle);
	return Steinberg::enterModule ();
}

SMTG_EXPORT_SYMBOL bool ModuleExit ()
{
	return Steinberg::exitModule ();
}

} // extern "C"
