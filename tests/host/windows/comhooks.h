// Watching what a loaded module does with the system's COM objects, from the host's side and
// without a seam in the module: an object's class keeps one table of methods in the system DLL
// that implements it, shared by every object of the class in the process, the module's included.
// A hook replaces one method in that table for as long as it lives.
#pragma once

#include <windows.h>

#include <unknwn.h>
#include <winternl.h>

#include <cstdint>
#include <cstring>

namespace QXTest {

// The method's index in its interface's table (the Itanium C++ ABI's pointer to a virtual member
// function, which MinGW-w64 uses: one plus the byte offset in the table).
template <typename Method>
size_t methodIndex (Method method)
{
	struct
	{
		uintptr_t pointer;
		ptrdiff_t adjustment;
	} parts;
	static_assert (sizeof (method) == sizeof (parts), "not an Itanium pointer to member function");
	std::memcpy (&parts, &method, sizeof (parts));
	return (parts.pointer - 1) / sizeof (void*);
}

class MethodHook
{
public:
	// Replaces method number index of the table that sample's class uses.
	MethodHook (IUnknown* sample, size_t index, void* replacement)
	{
		if (!sample)
			return;
		slot = *reinterpret_cast<void***> (sample) + index;
		original = *slot;
		write (replacement);
	}
	~MethodHook ()
	{
		if (slot)
			write (original);
	}
	MethodHook (const MethodHook&) = delete;
	MethodHook& operator= (const MethodHook&) = delete;

	bool installed () const { return slot != nullptr; }
	template <typename Function>
	Function originalAs () const
	{
		return reinterpret_cast<Function> (original);
	}

private:
	void write (void* method)
	{
		DWORD protection = 0;
		if (!VirtualProtect (slot, sizeof (void*), PAGE_READWRITE, &protection))
		{
			slot = nullptr;
			return;
		}
		*slot = method;
		VirtualProtect (slot, sizeof (void*), protection, &protection);
	}

	void** slot {nullptr};
	void* original {nullptr};
};

// Whether this thread holds the loader lock: inside DllMain (a library's attach or detach, its
// static constructors and destructors), or within LdrLockLoaderLock. The lock is the process
// environment block's LoaderLock (offset 0x110 on x86_64, on Windows as in Wine).
inline bool loaderLockHeldHere ()
{
	using IsLockedByThread = BOOLEAN (WINAPI*) (void*);
	using QueryProcess = LONG (WINAPI*) (HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
	static void* const loaderLock = [] () -> void* {
		const auto query = reinterpret_cast<QueryProcess> (
		    reinterpret_cast<void*> (GetProcAddress (GetModuleHandleW (L"ntdll.dll"), "NtQueryInformationProcess")));
		PROCESS_BASIC_INFORMATION basic {};
		if (!query || query (GetCurrentProcess (), ProcessBasicInformation, &basic, sizeof (basic), nullptr) < 0 ||
		    !basic.PebBaseAddress)
			return nullptr;
		return *reinterpret_cast<void* const*> (reinterpret_cast<const uint8_t*> (basic.PebBaseAddress) + 0x110);
	}();
	static const auto isLocked = reinterpret_cast<IsLockedByThread> (reinterpret_cast<void*> (
	    GetProcAddress (GetModuleHandleW (L"ntdll.dll"), "RtlIsCriticalSectionLockedByThread")));
	return isLocked && loaderLock && isLocked (loaderLock);
}

// Holds the loader lock while it lives, as the loader does around DllMain.
class LoaderLock
{
public:
	LoaderLock ()
	{
		HMODULE ntdll = GetModuleHandleW (L"ntdll.dll");
		lock = reinterpret_cast<LockFunction> (reinterpret_cast<void*> (GetProcAddress (ntdll, "LdrLockLoaderLock")));
		unlock =
		    reinterpret_cast<UnlockFunction> (reinterpret_cast<void*> (GetProcAddress (ntdll, "LdrUnlockLoaderLock")));
		held = lock && unlock && lock (0, nullptr, &cookie) >= 0;
	}
	~LoaderLock ()
	{
		if (held)
			unlock (0, cookie);
	}
	LoaderLock (const LoaderLock&) = delete;
	LoaderLock& operator= (const LoaderLock&) = delete;

	bool held {false};

private:
	using LockFunction = LONG (WINAPI*) (ULONG, ULONG*, ULONG_PTR*);
	using UnlockFunction = LONG (WINAPI*) (ULONG, ULONG_PTR);
	LockFunction lock {nullptr};
	UnlockFunction unlock {nullptr};
	ULONG_PTR cookie {0};
};

} // namespace QXTest
