// The dots per inch that Windows gives a window and the system, as the calling thread's DPI
// awareness sees them: 96 where the system scales the window's pixels itself (a host that is not
// DPI aware), the display's where the host draws its own pixels. GetDpiForWindow and
// GetDpiForSystem where Windows has them (10, version 1607 on), found at run time so that the
// module still loads on older versions, where the device context's LOGPIXELSX answers.
#pragma once

#include <windows.h>

namespace VSTGUI {
namespace Platform {
namespace Win32 {

constexpr unsigned kDefaultDpi = 96; // a scale of 1

unsigned windowDpi (HWND window);
unsigned systemDpi ();

} // namespace Win32
} // namespace Platform
} // namespace VSTGUI
