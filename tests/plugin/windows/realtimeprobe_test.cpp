// The Windows probe also counts what only Windows code calls: critical sections, slim
// reader/writer locks and aligned allocations (which aligned operator new ends in).
#include "tests/plugin/realtimeprobe.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <new>

namespace {

struct alignas (64) Wide
{
	double values[8];
};

TEST (RealTimeProbe, CountsWindowsLocksAndAlignedAllocationsOnTheAudioThread)
{
	CRITICAL_SECTION section;
	::InitializeCriticalSection (&section);
	SRWLOCK lock = SRWLOCK_INIT;
	qxrt::resetCounts ();
	{
		qxrt::AudioThreadScope audio;
		::EnterCriticalSection (&section);
		::LeaveCriticalSection (&section);
		if (::TryEnterCriticalSection (&section))
			::LeaveCriticalSection (&section);
		::AcquireSRWLockExclusive (&lock);
		::ReleaseSRWLockExclusive (&lock);
		::AcquireSRWLockShared (&lock);
		::ReleaseSRWLockShared (&lock);
		Wide* volatile wide = new Wide;
		delete wide;
	}
	::DeleteCriticalSection (&section);
	const qxrt::Counts c = qxrt::counts ();
	EXPECT_EQ (c.locks, 4u);
	EXPECT_EQ (c.allocations, 1u);
	EXPECT_EQ (c.frees, 1u);
}

} // namespace
