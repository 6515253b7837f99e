// The probe's Linux side: the audio thread is marked in static thread-local storage; glibc's
// allocation functions and the pthread locking functions are replaced here, or, in a sanitizer
// build where the sanitizer owns the allocator, its allocation hooks are installed.
#include "tests/plugin/realtimehooks.h"
#include "tests/plugin/realtimeprobe.h"

#include <cstddef>

#include <dlfcn.h>
#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QX_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QX_SANITIZER_ALLOCATOR 1
#endif
#endif

#if QX_SANITIZER_ALLOCATOR
// Declared here because GCC ships no header for it; its sanitizer runtimes define it all the same.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, size_t),
                                                         void (*freeHook) (const volatile void*));
#endif

namespace qxrt {

namespace {
// A flag in static thread-local storage: touching it never allocates.
thread_local bool audioThread = false;
} // namespace

bool onAudioThread () { return audioThread; }
void setAudioThread (bool on) { audioThread = on; }

#if QX_SANITIZER_ALLOCATOR

// The sanitizer's allocator serves malloc and operator new alike and calls these hooks for both.
namespace {

void mallocHook (const volatile void*, size_t) { countAllocation (); }
void freeHook (const volatile void* pointer) { countFree (const_cast<const void*> (pointer)); }

[[maybe_unused]] const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks (mallocHook, freeHook) != 0;

} // namespace

// ThreadSanitizer intercepts the lock functions itself; AddressSanitizer leaves them to us.
#if defined(__SANITIZE_THREAD__)
bool countsLocks () { return false; }
#define QX_COUNT_LOCKS 0
#else
bool countsLocks () { return true; }
#define QX_COUNT_LOCKS 1
#endif

#else
bool countsLocks () { return true; }
#define QX_COUNT_LOCKS 1
#endif

} // namespace qxrt

#if !QX_SANITIZER_ALLOCATOR

// glibc's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t size)
{
	qxrt::countAllocation ();
	return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
	qxrt::countAllocation ();
	return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size)
{
	qxrt::countAllocation ();
	return __libc_realloc (pointer, size);
}

void* memalign (size_t alignment, size_t size)
{
	qxrt::countAllocation ();
	return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
	qxrt::countAllocation ();
	return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
	qxrt::countAllocation ();
	if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
		return 22; // EINVAL
	void* pointer = __libc_memalign (alignment, size);
	if (!pointer && size != 0)
		return 12; // ENOMEM
	*result = pointer;
	return 0;
}

void free (void* pointer)
{
	qxrt::countFree (pointer);
	__libc_free (pointer);
}
}

#endif

#if QX_COUNT_LOCKS

// The locking functions (std::mutex and its kin end in them), forwarded to the next definition
// in the lookup order: libc, or a sanitizer's interceptor in front of it.
namespace {

template <typename Function>
Function next (Function& cached, const char* name)
{
	if (!cached)
		cached = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
	return cached;
}

using MutexFn = int (*) (pthread_mutex_t*);
using RwFn = int (*) (pthread_rwlock_t*);
using SpinFn = int (*) (pthread_spinlock_t*);

MutexFn realMutexLock, realMutexTryLock;
RwFn realRdLock, realWrLock;
SpinFn realSpinLock;

// Looked up before any test runs, so that no lookup happens on an audio thread.
[[maybe_unused]] const bool resolved = next (realMutexLock, "pthread_mutex_lock") && next (realMutexTryLock, "pthread_mutex_trylock") &&
                      next (realRdLock, "pthread_rwlock_rdlock") && next (realWrLock, "pthread_rwlock_wrlock") &&
                      next (realSpinLock, "pthread_spin_lock");

} // namespace

extern "C" {

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
	qxrt::countLock ();
	return next (realMutexLock, "pthread_mutex_lock") (mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
	qxrt::countLock ();
	return next (realMutexTryLock, "pthread_mutex_trylock") (mutex);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
{
	qxrt::countLock ();
	return next (realRdLock, "pthread_rwlock_rdlock") (lock);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
{
	qxrt::countLock ();
	return next (realWrLock, "pthread_rwlock_wrlock") (lock);
}

int pthread_spin_lock (pthread_spinlock_t* lock)
{
	qxrt::countLock ();
	return next (realSpinLock, "pthread_spin_lock") (lock);
}
}

#endif
