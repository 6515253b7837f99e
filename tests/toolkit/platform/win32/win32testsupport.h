// Shared by the Win32 window tests: they need a window system, which under Wine is the X server
// named by DISPLAY (Windows itself always has its desktop).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace QXTest {

inline bool runningUnderWine ()
{
	HMODULE ntdll = GetModuleHandleW (L"ntdll.dll");
	return ntdll && GetProcAddress (ntdll, "wine_get_version");
}

inline bool haveWindowSystem ()
{
	const char* display = std::getenv ("DISPLAY");
	return !runningUnderWine () || (display && *display);
}

#define QX_SKIP_WITHOUT_WINDOW_SYSTEM()                                           \
	do                                                                            \
	{                                                                             \
		if (!::QXTest::haveWindowSystem ())                                       \
			GTEST_SKIP () << "no window system (under Wine: DISPLAY is not set)"; \
	} while (0)

} // namespace QXTest
