#include "win32windowclass.h"

#include "../../platformwindow.h"

#include <cstdio>
#include <mutex>

namespace VSTGUI {
namespace Platform {
namespace Win32 {
namespace {

std::mutex registrationMutex;
bool registered = false;

LRESULT CALLBACK windowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
	if (message == WM_NCCREATE)
	{
		const auto* create = reinterpret_cast<const CREATESTRUCTW*> (lParam);
		SetWindowLongPtrW (window, GWLP_USERDATA, reinterpret_cast<LONG_PTR> (create->lpCreateParams));
	}
	if (auto* handler = reinterpret_cast<MessageHandler*> (GetWindowLongPtrW (window, GWLP_USERDATA)))
		return handler->handleMessage (window, message, wParam, lParam);
	return DefWindowProcW (window, message, wParam, lParam);
}

bool registerClass (std::string* error)
{
	std::lock_guard<std::mutex> lock (registrationMutex);
	if (registered)
		return true;
	WNDCLASSEXW windowClass {};
	windowClass.cbSize = sizeof (windowClass);
	// Double clicks arrive as their own messages; no background, the window paints all of itself.
	windowClass.style = CS_DBLCLKS;
	windowClass.lpfnWndProc = windowProc;
	windowClass.hInstance = moduleInstance ();
	windowClass.hCursor = LoadCursorW (nullptr, reinterpret_cast<LPCWSTR> (IDC_ARROW));
	windowClass.lpszClassName = windowClassName ().c_str ();
	if (!RegisterClassExW (&windowClass))
	{
		if (error)
			*error = lastErrorText ("cannot register the window class");
		return false;
	}
	registered = true;
	return true;
}

} // namespace

HINSTANCE moduleInstance ()
{
	HMODULE module = nullptr;
	GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
	                    reinterpret_cast<LPCWSTR> (&windowProc), &module);
	return module;
}

const std::wstring& windowClassName ()
{
	static const std::wstring name = [] {
		wchar_t text[64];
		std::swprintf (text, 64, L"QXMorvaneEditor%p", static_cast<void*> (moduleInstance ()));
		return std::wstring (text);
	}();
	return name;
}

HWND createWindow (MessageHandler& handler, DWORD style, HWND parent, int width, int height, std::string* error)
{
	if (!registerClass (error))
		return nullptr;
	HWND window = CreateWindowExW (0, windowClassName ().c_str (), L"", style, 0, 0, width, height, parent, nullptr,
	                               moduleInstance (), &handler);
	if (!window && error)
		*error = lastErrorText ("cannot create the window");
	return window;
}

void detachHandler (HWND window)
{
	SetWindowLongPtrW (window, GWLP_USERDATA, 0);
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
	std::lock_guard<std::mutex> lock (Win32::registrationMutex);
	if (Win32::registered && UnregisterClassW (Win32::windowClassName ().c_str (), Win32::moduleInstance ()))
		Win32::registered = false;
}

} // namespace Platform
} // namespace VSTGUI
