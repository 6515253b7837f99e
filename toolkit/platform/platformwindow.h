// The seam between the toolkit's view tree (CFrame) and a windowing system.
//
// A platform window is one native window that shows a frame: it paints through the platform's
// graphics context (graphics.h) when the frame asks for it, and turns native input into the pointer events below. Everything runs on the
// thread that created the window; nothing here starts a thread or blocks.
#pragma once

#include "../lib/vstkeycode.h"
#include "graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#ifdef _WIN32
// The Windows types of the paint function below, declared as <windows.h> declares them (STRICT),
// so that this header does not pull in <windows.h> and its macros.
struct HDC__;
struct HWND__;
struct tagRECT;
#endif

namespace VSTGUI {
namespace Platform {

// Button and modifier bits as the platform reports them at the moment of the event.
enum PointerButton : uint32_t
{
	kPointerLeft = 1u << 0,
	kPointerMiddle = 1u << 1,
	kPointerRight = 1u << 2,
};

enum PointerModifier : uint32_t
{
	kModShift = 1u << 0,
	kModAlt = 1u << 1,
	kModControl = 1u << 2,
};

struct PointerEvent
{
	double x {0.}; // in the frame's own (unscaled) coordinates
	double y {0.};
	uint32_t buttons {0};     // PointerButton bits held (for a press: including the pressed one)
	uint32_t modifiers {0};   // PointerModifier bits
	bool doubleClick {false}; // a press that completes a double click
	double wheelDeltaY {0.};  // wheel events only: positive away from the user
};

// Implemented by the frame; called by the platform window.
class IWindowClient
{
public:
	virtual ~IWindowClient () = default;

	// Paint the given area (frame coordinates). The context is already scaled to the window's
	// content scale and clipped to the area.
	virtual void platformPaint (IGraphicsContext& context, double x, double y, double width, double height) = 0;

	virtual void platformPointerDown (const PointerEvent& event) = 0;
	virtual void platformPointerMoved (const PointerEvent& event) = 0;
	virtual void platformPointerUp (const PointerEvent& event) = 0;
	// The pointer gesture was taken away (grab lost, window hidden): end it without applying.
	virtual void platformPointerCancel () = 0;
	virtual void platformPointerWheel (const PointerEvent& event) = 0;
	// A key pressed or released while the window has the keyboard focus; true when it was used.
	virtual bool platformKeyDown (const VstKeyCode& key) = 0;
	virtual bool platformKeyUp (const VstKeyCode& key) = 0;
	// The window had the keyboard focus and lost it to a window elsewhere (another application, or
	// another part of the host). Not called when the focus goes back to a window that holds this
	// one, nor when a host that keeps the focus itself stops passing keys (the pointer went away).
	virtual void platformFocusLost () {}
};

// The host's event loop as the platform window needs it: readiness of a file descriptor and
// periodic timers, both called back on the loop's (the UI) thread.
class IEventLoop
{
public:
	using Callback = std::function<void ()>;
	using TimerId = uint64_t;

	virtual ~IEventLoop () = default;

	virtual bool watchFileDescriptor (int fd, Callback onReadable) = 0;
	virtual void unwatchFileDescriptor (int fd) = 0;

	// First call comes periodMs after the call; 0 means the timer could not be made.
	virtual TimerId startTimer (uint32_t periodMs, Callback onTick) = 0;
	virtual void stopTimer (TimerId id) = 0;
};

class IWindow
{
public:
	virtual ~IWindow () = default;

	// Ask for a repaint of an area (frame coordinates); coalesced until the loop runs.
	virtual void invalidate (double x, double y, double width, double height) = 0;
	// New size in frame coordinates (multiplied by the content scale on screen).
	virtual void setSize (int width, int height) = 0;
	virtual void setContentScale (double scale) = 0;
	// The native handle: an X11 window ID on Linux, the HWND's value on Windows (window handles
	// have 32 significant bits there; win32WindowOf turns it back into the handle).
	virtual uint32_t nativeHandle () const = 0;
	// Paint everything that is invalid now, without waiting for the loop (used by screenshots).
	virtual void flushPaint () = 0;
	// True once the window is gone without its owner closing it: on X11 destroyed with the host's
	// window, or its connection to the server broken. Nothing is shown or received any more.
	virtual bool isClosed () const { return false; }

	// The content scale that the window system asks of this window: on Windows its DPI over 96
	// (1 where the system scales the host's pixels itself). 0 where the platform leaves it to the
	// host (X11). The window does not apply it: its owner decides (a host's own scale wins).
	virtual double platformScale () const { return 0.; }
	// Called with the new platform scale when it changes while the window is open (on Windows: the
	// host's window moved to a display of another DPI).
	virtual void setPlatformScaleListener (std::function<void (double scale)> listener) {}
};

// Creates an X11 window as a child of the given parent window (an X11 window ID from the host),
// using the loop to receive its events. Returns null and fills error when it cannot.
std::unique_ptr<IWindow> createX11ChildWindow (uint32_t parentWindow, int width, int height, double contentScale,
                                               IWindowClient& client, IEventLoop& loop, std::string* error);

#ifdef _WIN32
// Paints an area of a window: the area is in the device context's pixels, and draw gets a context
// whose user space is the frame's (pixels divided by scale), clipped to the area. The Direct2D side
// provides one (paintIntoDC).
enum class Win32PaintResult
{
	painted,
	failed,     // nothing usable was drawn; why is in error
	deviceLost, // the graphics device was lost and what depends on it made anew: paint everything again
};
using Win32PaintFunction =
    std::function<Win32PaintResult (HDC__* dc, const tagRECT& area, double scale,
                                    const std::function<void (IGraphicsContext&)>& draw, std::string* error)>;

// The dots per inch of a window (the platform's platformScale is that over 96).
using Win32DpiFunction = std::function<unsigned (HWND__* window)>;

// Creates a Win32 window as a child of the given parent window (the host's HWND), painted through
// paint. Its messages come through the thread's message loop, which the host runs: the window
// must be used on the thread that creates it. Returns null and fills error when it cannot. Its
// platform scale comes from dpi when given (tests), else from Windows (GetDpiForWindow where
// available, else the device context's LOGPIXELSX), read when it opens and again on
// WM_DPICHANGED_AFTERPARENT.
std::unique_ptr<IWindow> createWin32ChildWindow (void* parentWindow, int width, int height, double contentScale,
                                                 IWindowClient& client, Win32PaintFunction paint, std::string* error,
                                                 Win32DpiFunction dpi = nullptr);

// The HWND of a Win32 window's nativeHandle (handles are sign-extended 32-bit values).
inline void* win32WindowOf (uint32_t nativeHandle)
{
	return reinterpret_cast<void*> (static_cast<intptr_t> (static_cast<int32_t> (nativeHandle)));
}

// The module's window class is registered by the first window and unregistered when the last one
// is destroyed; this unregisters it when no window uses it (else the last window's end does).
void unregisterWin32WindowClass ();
#endif

} // namespace Platform
} // namespace VSTGUI
