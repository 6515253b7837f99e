// The probe's Windows side. The audio thread is marked in a Windows TLS slot (the compiler's own
// thread_local allocates on a thread's first use, in the very functions counted here). The
// program is linked with --wrap for the C allocation functions (operator new and delete end in
// them), for the winpthreads locking functions (std::mutex and its kin end in them), for Windows'
// slim reader/writer locks and for the import-table entries of the aligned allocation functions and
// the critical sections, which are called through pointers: each __wrap_ counts and calls on to its
// __real_.
#include "tests/plugin/realtimehooks.h"
#include "tests/plugin/realtimeprobe.h"

#include <pthread.h>
#include <windows.h>

#include <atomic>
#include <cstddef>

namespace qxrt {

namespace {
// Constant-initialised: valid before any constructor of the program runs.
std::atomic<DWORD> slot {TLS_OUT_OF_INDEXES};
} // namespace

bool onAudioThread ()
{
	const DWORD index = slot.load (std::memory_order_relaxed);
	return index != TLS_OUT_OF_INDEXES && ::TlsGetValue (index) != nullptr;
}

void setAudioThread (bool on)
{
	if (slot.load () == TLS_OUT_OF_INDEXES)
		slot.store (::TlsAlloc ());
	::TlsSetValue (slot.load (), on ? reinterpret_cast<void*> (1) : nullptr);
}

bool countsLocks () { return true; }

} // namespace qxrt

extern "C" {

void* __real_malloc (size_t);
void* __real_calloc (size_t, size_t);
void* __real_realloc (void*, size_t);
void __real_free (void*);

void* __wrap_malloc (size_t size)
{
	qxrt::countAllocation ();
	return __real_malloc (size);
}

void* __wrap_calloc (size_t count, size_t size)
{
	qxrt::countAllocation ();
	return __real_calloc (count, size);
}

void* __wrap_realloc (void* pointer, size_t size)
{
	qxrt::countAllocation ();
	return __real_realloc (pointer, size);
}

void __wrap_free (void* pointer)
{
	qxrt::countFree (pointer);
	__real_free (pointer);
}

int __real_pthread_mutex_lock (pthread_mutex_t*);
int __real_pthread_mutex_trylock (pthread_mutex_t*);
int __real_pthread_rwlock_rdlock (pthread_rwlock_t*);
int __real_pthread_rwlock_wrlock (pthread_rwlock_t*);
int __real_pthread_spin_lock (pthread_spinlock_t*);

int __wrap_pthread_mutex_lock (pthread_mutex_t* mutex)
{
	qxrt::countLock ();
	return __real_pthread_mutex_lock (mutex);
}

int __wrap_pthread_mutex_trylock (pthread_mutex_t* mutex)
{
	qxrt::countLock ();
	return __real_pthread_mutex_trylock (mutex);
}

int __wrap_pthread_rwlock_rdlock (pthread_rwlock_t* lock)
{
	qxrt::countLock ();
	return __real_pthread_rwlock_rdlock (lock);
}

int __wrap_pthread_rwlock_wrlock (pthread_rwlock_t* lock)
{
	qxrt::countLock ();
	return __real_pthread_rwlock_wrlock (lock);
}

int __wrap_pthread_spin_lock (pthread_spinlock_t* lock)
{
	qxrt::countLock ();
	return __real_pthread_spin_lock (lock);
}

// Slim reader/writer locks, which the Windows headers declare as plain functions.
void WINAPI __real_AcquireSRWLockExclusive (PSRWLOCK);
void WINAPI __real_AcquireSRWLockShared (PSRWLOCK);

void WINAPI __wrap_AcquireSRWLockExclusive (PSRWLOCK lock)
{
	qxrt::countLock ();
	__real_AcquireSRWLockExclusive (lock);
}

void WINAPI __wrap_AcquireSRWLockShared (PSRWLOCK lock)
{
	qxrt::countLock ();
	__real_AcquireSRWLockShared (lock);
}

// The aligned allocation functions (aligned operator new and delete end in them) and critical
// sections, which the headers declare as imported: the import-table pointers are wrapped by
// pointers to counting functions.
extern void* (__cdecl* __real___imp__aligned_malloc) (size_t, size_t);
extern void (__cdecl* __real___imp__aligned_free) (void*);
extern void (WINAPI* __real___imp_EnterCriticalSection) (LPCRITICAL_SECTION);
extern BOOL (WINAPI* __real___imp_TryEnterCriticalSection) (LPCRITICAL_SECTION);

static void* __cdecl countedAlignedMalloc (size_t size, size_t alignment)
{
	qxrt::countAllocation ();
	return __real___imp__aligned_malloc (size, alignment);
}

static void __cdecl countedAlignedFree (void* pointer)
{
	qxrt::countFree (pointer);
	__real___imp__aligned_free (pointer);
}

static void WINAPI countedEnterCriticalSection (LPCRITICAL_SECTION section)
{
	qxrt::countLock ();
	__real___imp_EnterCriticalSection (section);
}

static BOOL WINAPI countedTryEnterCriticalSection (LPCRITICAL_SECTION section)
{
	qxrt::countLock ();
	return __real___imp_TryEnterCriticalSection (section);
}

void* (__cdecl* __wrap___imp__aligned_malloc) (size_t, size_t) = countedAlignedMalloc;
void (__cdecl* __wrap___imp__aligned_free) (void*) = countedAlignedFree;
void (WINAPI* __wrap___imp_EnterCriticalSection) (LPCRITICAL_SECTION) = countedEnterCriticalSection;
BOOL (WINAPI* __wrap___imp_TryEnterCriticalSection) (LPCRITICAL_SECTION) = countedTryEnterCriticalSection;

} // extern "C"
