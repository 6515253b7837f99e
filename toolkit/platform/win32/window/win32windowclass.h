// The module's one window class, shared by the editor's child windows and the event loop's hidden
// window. Each window has a MessageHandler that receives its messages.
//
// The class lives only while windows of it do: the first window registers it and the destruction
// of the last unregisters it, so that no registration whose procedure lies in this module outlives
// its windows. A host may unload the module with FreeLibrary alone (the module exit is optional on
// Windows), and a class left registered would then point into unloaded code.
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
// The name the class has while it is registered: unique to the module's load address, so that two
// modules in one process do not meet (with a suffix when a stale class of an earlier load at the
// same address still has windows); empty while it is not registered.
std::wstring windowClassName ();

// Creates a window of the module's class (registering the class for the first window) whose
// messages go to handler. Before the handler leaves, it calls destroyWindow.
HWND createWindow (MessageHandler& handler, DWORD style, HWND parent, int width, int height, std::string* error);
// Messages of the window reach no handler any more.
void detachHandler (HWND window);
// Detaches the handler and destroys the window (null: one destroyed from outside already); the
// class is unregistered when no window of it is left.
void destroyWindow (HWND window);

// The text of GetLastError's code, for error messages.
std::string lastErrorText (const char* what);

} // namespace Win32
} // namespace Platform
} // namespace VSTGUI
