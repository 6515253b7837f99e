#include "win32windowclass.h"

#include "../../platformwindow.h"

#include <cstdio>
#include <mutex>

namespace VSTGUI {
namespace Platform {
namespace Win32 {
namespace {

struct Registration
{
	std::mutex mutex;
	std::wstring name; // empty while not registered
	int windows {0};   // windows that had their WM_NCCREATE and not yet their WM_NCDESTROY
	int creating {0};  // CreateWindowEx calls under way
};

Registration& registration ()
{
	static Registration instance;
	return instance;
}

LRESULT CALLBACK windowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
	if (message == WM_NCCREATE)
	{
		const auto* create = reinterpret_cast<const CREATESTRUCTW*> (lParam);
		SetWindowLongPtrW (window, GWLP_USERDATA, reinterpret_cast<LONG_PTR> (create->lpCreateParams));
		Registration& r = registration ();
		std::lock_guard<std::mutex> lock (r.mutex);
		++r.windows;
	}
	LRESULT result = 0;
	if (auto* handler = reinterpret_cast<MessageHandler*> (GetWindowLongPtrW (window, GWLP_USERDATA)))
		result = handler->handleMessage (window, message, wParam, lParam);
	else
		result = DefWindowProcW (window, message, wParam, lParam);
	if (message == WM_NCDESTROY)
	{
		// The window's last message. The class cannot go while the window is still being
		// destroyed; whoever destroys the last window unregisters it after DestroyWindow.
		SetWindowLongPtrW (window, GWLP_USERDATA, 0);
		Registration& r = registration ();
		std::lock_guard<std::mutex> lock (r.mutex);
		--r.windows;
	}
	return result;
}

std::wstring baseName ()
{
	wchar_t text[64];
	std::swprintf (text, 64, L"QXMorvaneEditor%p", static_cast<void*> (moduleInstance ()));
	return text;
}

bool registerAs (const std::wstring& name)
{
	WNDCLASSEXW windowClass {};
	windowClass.cbSize = sizeof (windowClass);
	// Double clicks arrive as their own messages; no background, the window paints all of itself.
	windowClass.style = CS_DBLCLKS;
	windowClass.lpfnWndProc = windowProc;
	windowClass.hInstance = moduleInstance ();
	windowClass.hCursor = LoadCursorW (nullptr, reinterpret_cast<LPCWSTR> (IDC_ARROW));
	windowClass.lpszClassName = name.c_str ();
	return RegisterClassExW (&windowClass) != 0;
}

// With the registration's lock held.
bool registerClass (Registration& r, std::string* error)
{
	if (!r.name.empty ())
		return true;
	const std::wstring base = baseName ();
	for (int attempt = 0; attempt < 16; ++attempt)
	{
		const std::wstring name = attempt == 0 ? base : base + L"-" + std::to_wstring (attempt);
		if (registerAs (name))
		{
			r.name = name;
			return true;
		}
		if (GetLastError () != ERROR_CLASS_ALREADY_EXISTS)
			break;
		// A class of this name and instance that this load did not register: left by an earlier
		// load of a module at the same address, its procedure gone with it. It goes when no
		// window uses it; else the next name is tried.
		if (UnregisterClassW (name.c_str (), moduleInstance ()) && registerAs (name))
		{
			r.name = name;
			return true;
		}
		SetLastError (ERROR_CLASS_ALREADY_EXISTS);
	}
	if (error)
		*error = lastErrorText ("cannot register the window class");
	return false;
}

// With the registration's lock held.
void unregisterIfUnused (Registration& r)
{
	if (r.windows == 0 && r.creating == 0 && !r.name.empty () && UnregisterClassW (r.name.c_str (), moduleInstance ()))
		r.name.clear ();
}

} // namespace

HINSTANCE moduleInstance ()
{
	HMODULE module = nullptr;
	GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
	                    reinterpret_cast<LPCWSTR> (&windowProc), &module);
	return module;
}

std::wstring windowClassName ()
{
	Registration& r = registration ();
	std::lock_guard<std::mutex> lock (r.mutex);
	return r.name;
}

HWND createWindow (MessageHandler& handler, DWORD style, HWND parent, int width, int height, std::string* error)
{
	Registration& r = registration ();
	std::wstring name;
	{
		std::lock_guard<std::mutex> lock (r.mutex);
		if (!registerClass (r, error))
			return nullptr;
		// No other thread's last window takes the class away while this one is being made.
		++r.creating;
		name = r.name;
	}
	HWND window = CreateWindowExW (0, name.c_str (), L"", style, 0, 0, width, height, parent, nullptr,
	                               moduleInstance (), &handler);
	if (!window && error)
		*error = lastErrorText ("cannot create the window");
	std::lock_guard<std::mutex> lock (r.mutex);
	--r.creating;
	unregisterIfUnused (r);
	return window;
}

void detachHandler (HWND window)
{
	SetWindowLongPtrW (window, GWLP_USERDATA, 0);
}

void destroyWindow (HWND window)
{
	if (window)
	{
		detachHandler (window);
		DestroyWindow (window);
	}
	Registration& r = registration ();
	std::lock_guard<std::mutex> lock (r.mutex);
	unregisterIfUnused (r);
}

std::string lastErrorText (const char* what)
{
	const DWORD code = GetLastError ();
	char text[160];
	std::snprintf (text, sizeof (text), "%s (Windows error %lu)", what, static_cast<unsigned long> (code));
	return text;
}

} // namespace Win32

void unregisterWin32WindowClass ()
{
	Win32::Registration& r = Win32::registration ();
	std::lock_guard<std::mutex> lock (r.mutex);
	Win32::unregisterIfUnused (r);
}

} // namespace Platform
} // namespace VSTGUI
