#include "public.sdk/source/main/moduleentry.h"

#include <atomic>

namespace {
std::atomic<int> entryCount {0};
} // namespace

bool Steinberg::enterModule ()
{
	if (entryCount.fetch_add (1) != 0)
		return true;
	return InitModule ();
}

bool Steinberg::exitModule ()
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
