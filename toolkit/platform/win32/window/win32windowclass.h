// The module's one window class, shared by the editor's child windows and the event loop's hidden
// window. Each window has a MessageHandler that receives its messages.
#pragma once

#include <windows.h>

#include <string>

namespace VSTGUI {
namespace Platform {
namespace Win32 {

class MessageHandler
{
public:
	virtual ~MessageHandler () = default;
	virtual LRESULT handleMessage (HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// The module (the DLL or program) that this code is linked into.
HINSTANCE moduleInstance ();
// The class's name: unique to the module, so that two modules in one process do not meet.
const std::wstring& windowClassName ();

// Creates a window of the module's class (registering the class on first use) whose messages go
// to handler. Before the handler leaves, it calls detachHandler and then destroys the window.
HWND createWindow (MessageHandler& handler, DWORD style, HWND parent, int width, int height, std::string* error);
void detachHandler (HWND window);

// The text of GetLastError's code, for error messages.
std::string lastErrorText (const char* what);

} // namespace Win32
} // namespace Platform
} // namespace VSTGUI
