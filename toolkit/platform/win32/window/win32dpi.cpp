/*
 * Both queries call a user32 function looked up once per process on first use, and fall back to
 * the device context's LOGPIXELSX; that fallback gives 96 when no DC is obtained or the value is
 * not positive.
 */
#include "win32dpi.h"

namespace VSTGUI {
namespace Platform {
namespace Win32 {

namespace {

using WindowDpiFunction = UINT (WINAPI*) (HWND);
using SystemDpiFunction = UINT (WINAPI*) ();

template <typename Function>
Function user32Function (const char* name)
{
	HMODULE user32 = GetModuleHandleW (L"user32.dll");
	// Null when user32 is not loaded or lacks the export, so each caller tests the pointer before
	// calling it.
	return user32 ? reinterpret_cast<Function> (reinterpret_cast<void*> (GetProcAddress (user32, name))) : nullptr;
}

unsigned deviceContextDpi (HWND window)
{
	HDC dc = GetDC (window);
	if (!dc)
		return kDefaultDpi;
	const int dpi = GetDeviceCaps (dc, LOGPIXELSX);
	ReleaseDC (window, dc);
	return dpi > 0 ? static_cast<unsigned> (dpi) : kDefaultDpi;
}

} // namespace

unsigned windowDpi (HWND window)
{
	static const auto getDpiForWindow = user32Function<WindowDpiFunction> ("GetDpiForWindow");
	// A null window skips the call, and a zero answer counts as none; both fall through to the
	// device context.
	if (getDpiForWindow && window)
		if (const UINT dpi = getDpiForWindow (window))
			return dpi;
	return deviceContextDpi (window);
}

unsigned systemDpi ()
{
	static const auto getDpiForSystem = user32Function<SystemDpiFunction> ("GetDpiForSystem");
	if (getDpiForSystem)
		if (const UINT dpi = getDpiForSystem ())
			return dpi;
	return deviceContextDpi (nullptr);
}

} // namespace Win32
} // namespace Platform
} // namespace VSTGUI
