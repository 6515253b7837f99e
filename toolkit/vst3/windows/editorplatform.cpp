// The editor on Windows: a Win32 child window of the host's HWND, its timers on Win32 timers of the
// host's UI thread.
#include "../editorplatform.h"

#include "platform/win32/d2dgraphics.h"
#include "platform/win32/window/win32dpi.h"
#include "platform/win32/window/win32eventloop.h"

#include <windows.h>

namespace VSTGUI {
namespace EditorPlatform {

using namespace Steinberg;

FIDString windowType ()
{
	return kPlatformTypeHWND;
}

std::unique_ptr<Platform::IEventLoop> createEventLoop (IPlugFrame*, std::string* error)
{
	auto loop = std::make_unique<Platform::Win32EventLoop> ();
	if (loop->valid ())
		return loop;
	if (error)
		*error = "cannot make the editor's timers: " + loop->error ();
	return nullptr;
}

std::unique_ptr<Platform::IWindow> createWindow (void* parent, int width, int height, double contentScale,
                                                 Platform::IWindowClient& client, Platform::IEventLoop&,
                                                 std::string* error)
{
	return Platform::createWin32ChildWindow (parent, width, height, contentScale, client, &Platform::paintIntoDC,
	                                         error);
}

double displayScale ()
{
	return static_cast<double> (Platform::Win32::systemDpi ()) / Platform::Win32::kDefaultDpi;
}

std::string moduleFilePath ()
{
	HMODULE module = nullptr;
	if (!GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
	                         reinterpret_cast<LPCWSTR> (&moduleFilePath), &module))
		return {};
	std::wstring path (MAX_PATH, L'\0');
	for (;;)
	{
		const DWORD length = GetModuleFileNameW (module, path.data (), static_cast<DWORD> (path.size ()));
		if (length == 0)
			return {};
		if (length < path.size ())
		{
			path.resize (length);
			break;
		}
		path.resize (path.size () * 2);
	}
	const int bytes =
	    WideCharToMultiByte (CP_UTF8, 0, path.c_str (), static_cast<int> (path.size ()), nullptr, 0, nullptr, nullptr);
	std::string utf8 (static_cast<size_t> (bytes), '\0');
	WideCharToMultiByte (CP_UTF8, 0, path.c_str (), static_cast<int> (path.size ()), utf8.data (), bytes, nullptr,
	                     nullptr);
	return utf8;
}

bool isAbsolutePath (const std::string& path)
{
	if (path.size () >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/'))
		return true;
	return !path.empty () && (path.front () == '\\' || path.front () == '/');
}

void releaseModuleResources ()
{
	Platform::unregisterWin32WindowClass ();
	Platform::releaseGraphicsCaches ();
}

void releaseEditorGraphics ()
{
	Platform::releaseGraphicsCaches ();
}

} // namespace EditorPlatform
} // namespace VSTGUI
