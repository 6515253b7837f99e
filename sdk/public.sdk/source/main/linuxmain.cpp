#include "public.sdk/source/main/moduleentry.h"

#include "pluginterfaces/base/fplatform.h"

#include <atomic>

namespace {
std::atomic<int> entryCount {0};
std::atomic<void*> moduleHandle {nullptr};
} // namespace

void* Steinberg::getModuleHandle ()
{
	return moduleHandle.load ();
}

extern "C" {

SMTG_EXPORT_SYMBOL bool ModuleEntry (void* sharedLibraryHandle)
{
	if (entryCount.fetch_add (1) != 0)
		return true;
	moduleHandle.store (sharedLibraryHandle);
	return InitModule ();
}

SMTG_EXPORT_SYMBOL bool ModuleExit ()
{
	int count = entryCount.load ();
	do
	{
		if (count <= 0)
			return false; // no matching entry
	} while (!entryCount.compare_exchange_weak (count, count - 1));
	if (count != 1)
		return true;
	return DeinitModule ();
}

} // extern "C"
