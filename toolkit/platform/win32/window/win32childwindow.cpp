// A Win32 window inside a host's window. The host runs the thread's message loop; the window
// paints in WM_PAINT through the paint function (Direct2D into the paint DC), and turns mouse and
// keyboard messages into the client's events.
//
// A press captures the mouse until the last button is released, so that a drag goes on outside
// the window. A capture taken away before that (another window captures, a dialog cancels the
// mode, the window is hidden or destroyed) cancels the gesture. A press takes the keyboard focus;
// keys the editor does not use go on to the parent window, so that the host's shortcuts work. The
// focus going to a window that does not hold this one is reported as lost.
//
// The window reads its DPI when it opens and again when Windows says that its parent's DPI changed
// (WM_DPICHANGED_AFTERPARENT), and reports it as its platform scale; its owner decides the scale.

#include "../../platformwindow.h"
#include "win32dpi.h"
#include "win32input.h"
#include "win32windowclass.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

namespace VSTGUI {
namespace Platform {
namespace {

using namespace Win32;

// A device lost again right after being made anew is tried again after a while, not at once: no
// paint loop while the device is away (a remote-desktop switch, a driver being reset).
constexpr UINT_PTR kRepaintTimer = 1;
constexpr UINT kRepaintRetryMs = 250;

// At most 32767 pixels a side, as Windows' window coordinates.
int toPixels (int frameSize, double scale)
{
	return static_cast<int> (std::lround (std::clamp (frameSize * scale, 1., 32767.)));
}

class Win32ChildWindow final : public IWindow, private MessageHandler
{
public:
	Win32ChildWindow (IWindowClient& windowClient, Win32PaintFunction paintFunction, Win32DpiFunction dpiFunction)
	: client (windowClient), paint (std::move (paintFunction)), dpiOf (std::move (dpiFunction))
	{
		if (!dpiOf)
			dpiOf = [] (HWND hwnd) { return windowDpi (hwnd); };
	}
	~Win32ChildWindow () override;

	bool open (HWND parent, int width, int height, double contentScale, std::string* error);

	void invalidate (double x, double y, double width, double height) override;
	void setSize (int width, int height) override;
	void setContentScale (double scale) override;
	uint32_t nativeHandle () const override { return static_cast<uint32_t> (reinterpret_cast<uintptr_t> (window)); }
	void flushPaint () override;
	double platformScale () const override { return dpiScale; }
	void setPlatformScaleListener (std::function<void (double)> listener) override
	{
		scaleListener = std::move (listener);
	}

private:
	LRESULT handleMessage (HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
	void applyPixelSize ();
	double readDpiScale () const;
	void onParentDpiChanged ();
	void onPaint ();
	void onButtonDown (UINT message, WPARAM wParam, LPARAM lParam);
	void onButtonUp (UINT message, WPARAM wParam, LPARAM lParam);
	LRESULT onWheel (UINT message, WPARAM wParam, LPARAM lParam);
	LRESULT onKey (UINT message, WPARAM wParam, LPARAM lParam);
	LRESULT onCharacter (UINT message, WPARAM wParam, LPARAM lParam);
	LRESULT passToParent (UINT message, WPARAM wParam, LPARAM lParam);
	void cancelGesture (bool releaseCapture);
	PointerEvent pointerAt (int x, int y, WPARAM keyFlags) const;

	IWindowClient& client;
	Win32PaintFunction paint;
	Win32DpiFunction dpiOf;
	std::function<void (double)> scaleListener;
	HWND window {nullptr};
	int frameWidth {1};
	int frameHeight {1};
	double scale {1.};
	double dpiScale {1.};        // the window's DPI over 96
	uint32_t gestureButtons {0}; // pressed in this window and not yet released or cancelled
	bool passingKey {false};     // a key is being handed to the parent, which may send it back
	wchar_t highSurrogate {0};   // the first half of a character beyond the 16-bit range
	bool paintErrorReported {false};
	// After a device loss: every pixel is painted again, by whichever paint comes next.
	bool repaintAll {false};
	int lostInARow {0};
	// Cleared by the destructor, so that a message whose client call destroyed the window stops.
	std::shared_ptr<bool> alive {std::make_shared<bool> (true)};
};

Win32ChildWindow::~Win32ChildWindow ()
{
	*alive = false;
	// Messages sent while the window goes (capture and focus changes) find no handler any more.
	// Also when the host destroyed it already: the class may be unused now.
	destroyWindow (window);
}

bool Win32ChildWindow::open (HWND parent, int width, int height, double contentScale, std::string* error)
{
	if (!parent || !IsWindow (parent))
	{
		if (error)
			*error = "the parent window does not exist";
		return false;
	}
	if (!paint)
	{
		if (error)
			*error = "no paint function";
		return false;
	}
	frameWidth = std::max (width, 1);
	frameHeight = std::max (height, 1);
	scale = contentScale > 0. ? contentScale : 1.;
	window = createWindow (*this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parent, toPixels (frameWidth, scale),
	                       toPixels (frameHeight, scale), error);
	if (!window)
		return false;
	dpiScale = readDpiScale ();
	return true;
}

double Win32ChildWindow::readDpiScale () const
{
	const unsigned dpi = dpiOf (window);
	return dpi > 0 ? static_cast<double> (dpi) / kDefaultDpi : 1.;
}

void Win32ChildWindow::onParentDpiChanged ()
{
	const double now = readDpiScale ();
	if (now == dpiScale)
		return;
	dpiScale = now;
	if (scaleListener)
		scaleListener (now);
}

void Win32ChildWindow::invalidate (double x, double y, double width, double height)
{
	RECT rect;
	rect.left = static_cast<LONG> (std::floor (x * scale));
	rect.top = static_cast<LONG> (std::floor (y * scale));
	rect.right = static_cast<LONG> (std::ceil ((x + width) * scale));
	rect.bottom = static_cast<LONG> (std::ceil ((y + height) * scale));
	if (window && rect.right > rect.left && rect.bottom > rect.top)
		InvalidateRect (window, &rect, FALSE);
}

void Win32ChildWindow::setSize (int width, int height)
{
	frameWidth = std::max (width, 1);
	frameHeight = std::max (height, 1);
	applyPixelSize ();
}

void Win32ChildWindow::setContentScale (double contentScale)
{
	if (contentScale <= 0. || contentScale == scale)
		return;
	scale = contentScale;
	applyPixelSize ();
}

void Win32ChildWindow::applyPixelSize ()
{
	if (!window)
		return;
	SetWindowPos (window, nullptr, 0, 0, toPixels (frameWidth, scale), toPixels (frameHeight, scale),
	              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
	// The frame's coordinates of every pixel change with the scale: all of it is painted again.
	InvalidateRect (window, nullptr, FALSE);
}

void Win32ChildWindow::flushPaint ()
{
	if (!window)
		return;
	UpdateWindow (window);
	GdiFlush ();
}

LRESULT Win32ChildWindow::handleMessage (HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
	switch (message)
	{
		case WM_NCCREATE:
			window = hwnd; // before CreateWindowEx returns, for the messages that creation sends
			return DefWindowProcW (hwnd, message, wParam, lParam);
		case WM_PAINT: onPaint (); return 0;
		case WM_TIMER:
			if (wParam != kRepaintTimer)
				return DefWindowProcW (hwnd, message, wParam, lParam);
			KillTimer (hwnd, kRepaintTimer);
			InvalidateRect (hwnd, nullptr, FALSE);
			return 0;
		case WM_ERASEBKGND: return 1; // the paint covers everything
		case WM_LBUTTONDOWN:
		case WM_MBUTTONDOWN:
		case WM_RBUTTONDOWN:
		case WM_LBUTTONDBLCLK:
		case WM_MBUTTONDBLCLK:
		case WM_RBUTTONDBLCLK: onButtonDown (message, wParam, lParam); return 0;
		case WM_LBUTTONUP:
		case WM_MBUTTONUP:
		case WM_RBUTTONUP: onButtonUp (message, wParam, lParam); return 0;
		case WM_MOUSEMOVE:
			client.platformPointerMoved (pointerAt (GET_X_LPARAM (lParam), GET_Y_LPARAM (lParam), wParam));
			return 0;
		case WM_MOUSEWHEEL: return onWheel (message, wParam, lParam);
		case WM_CAPTURECHANGED:
			// Also sent when the window releases the capture itself, with no gesture open by then.
			if (reinterpret_cast<HWND> (lParam) != hwnd)
				cancelGesture (false);
			return 0;
		case WM_CANCELMODE: cancelGesture (true); return 0;
		case WM_SHOWWINDOW:
			if (!wParam)
				cancelGesture (true);
			return DefWindowProcW (hwnd, message, wParam, lParam);
		case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
		case WM_KILLFOCUS:
			// The focus going back to the host's window that holds the editor (a host that keeps the
			// keyboard and passes keys through the view) is no loss; any other window is.
			if (!wParam || !IsChild (reinterpret_cast<HWND> (wParam), hwnd))
				client.platformFocusLost ();
			return 0;
		case WM_DPICHANGED_AFTERPARENT: onParentDpiChanged (); return 0;
		case WM_KEYDOWN:
		case WM_KEYUP:
		case WM_SYSKEYDOWN:
		case WM_SYSKEYUP: return onKey (message, wParam, lParam);
		case WM_CHAR:
		case WM_SYSCHAR: return onCharacter (message, wParam, lParam);
		case WM_NCDESTROY:
			// Destroyed from outside (with the host's window): the handle is not ours to destroy.
			detachHandler (hwnd);
			window = nullptr;
			gestureButtons = 0;
			return DefWindowProcW (hwnd, message, wParam, lParam);
		default: return DefWindowProcW (hwnd, message, wParam, lParam);
	}
}

void Win32ChildWindow::onPaint ()
{
	const HWND hwnd = window;
	if (repaintAll)
		InvalidateRect (hwnd, nullptr, FALSE);
	PAINTSTRUCT paintStruct;
	HDC dc = BeginPaint (hwnd, &paintStruct);
	if (!dc)
		return;
	const RECT area = paintStruct.rcPaint;
	bool lost = false;
	if (area.right > area.left && area.bottom > area.top)
	{
		const auto stillAlive = alive;
		const double left = area.left / scale;
		const double top = area.top / scale;
		const double width = area.right / scale - left;
		const double height = area.bottom / scale - top;
		std::string error;
		const Win32PaintResult result = paint (
		    dc, area, scale,
		    [&] (IGraphicsContext& context) { client.platformPaint (context, left, top, width, height); }, &error);
		if (!*stillAlive)
		{
			EndPaint (hwnd, &paintStruct);
			return;
		}
		if (result == Win32PaintResult::painted)
		{
			// With repaintAll the whole window was invalid, so this paint covered it.
			repaintAll = false;
			lostInARow = 0;
		}
		else
		{
			if (result == Win32PaintResult::deviceLost)
			{
				lost = true;
				repaintAll = true;
				++lostInARow;
			}
			else
				FillRect (dc, &area, static_cast<HBRUSH> (GetStockObject (BLACK_BRUSH)));
			if (!paintErrorReported)
				OutputDebugStringA (("qx editor window: cannot paint: " + error + "\n").c_str ());
			paintErrorReported = true;
		}
	}
	EndPaint (hwnd, &paintStruct);
	// What the lost device drew may be gone from all of the window, not only from this area: all of
	// it is painted again, through a render target made anew.
	if (lost && lostInARow == 1)
		InvalidateRect (hwnd, nullptr, FALSE);
	else if (lost)
		SetTimer (hwnd, kRepaintTimer, kRepaintRetryMs, nullptr);
}

PointerEvent Win32ChildWindow::pointerAt (int x, int y, WPARAM keyFlags) const
{
	PointerEvent event;
	event.x = x / scale;
	event.y = y / scale;
	event.buttons = pointerButtonsOf (keyFlags);
	event.modifiers = pointerModifiersOf (keyFlags);
	return event;
}

void Win32ChildWindow::onButtonDown (UINT message, WPARAM wParam, LPARAM lParam)
{
	const uint32_t button = pointerButtonOfMessage (message);
	auto event = pointerAt (GET_X_LPARAM (lParam), GET_Y_LPARAM (lParam), wParam);
	event.buttons |= button;
	event.doubleClick = message == WM_LBUTTONDBLCLK || message == WM_MBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
	gestureButtons |= button;
	if (GetCapture () != window)
		SetCapture (window);
	if (GetFocus () != window)
		SetFocus (window);
	// Taking the focus may have cancelled the gesture (a host that captures on focus changes).
	if (gestureButtons & button)
		client.platformPointerDown (event);
}

void Win32ChildWindow::onButtonUp (UINT message, WPARAM wParam, LPARAM lParam)
{
	const uint32_t button = pointerButtonOfMessage (message);
	if (!(gestureButtons & button))
		return; // pressed elsewhere, or the gesture was cancelled
	gestureButtons &= ~button;
	// With no gesture open, the capture change that the release causes cancels nothing.
	if (!gestureButtons && GetCapture () == window)
		ReleaseCapture ();
	auto event = pointerAt (GET_X_LPARAM (lParam), GET_Y_LPARAM (lParam), wParam);
	event.buttons |= button;
	client.platformPointerUp (event);
}

LRESULT Win32ChildWindow::onWheel (UINT message, WPARAM wParam, LPARAM lParam)
{
	// The wheel goes to the focus window wherever the pointer is; outside, it is the host's.
	POINT point {GET_X_LPARAM (lParam), GET_Y_LPARAM (lParam)};
	ScreenToClient (window, &point);
	RECT bounds;
	GetClientRect (window, &bounds);
	if (!PtInRect (&bounds, point) && GetCapture () != window)
		return DefWindowProcW (window, message, wParam, lParam);
	auto event = pointerAt (point.x, point.y, GET_KEYSTATE_WPARAM (wParam));
	event.wheelDeltaY = static_cast<double> (GET_WHEEL_DELTA_WPARAM (wParam)) / WHEEL_DELTA;
	client.platformPointerWheel (event);
	return 0;
}

void Win32ChildWindow::cancelGesture (bool releaseCapture)
{
	if (!gestureButtons)
		return;
	gestureButtons = 0;
	if (releaseCapture && GetCapture () == window)
		ReleaseCapture ();
	client.platformPointerCancel ();
}

LRESULT Win32ChildWindow::onKey (UINT message, WPARAM wParam, LPARAM lParam)
{
	if (passingKey)
		return 0; // the parent sent it back: it has been offered to everyone
	VstKeyCode key;
	if (keyFromVirtualKey (wParam, key))
	{
		const auto stillAlive = alive;
		const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
		const bool used = down ? client.platformKeyDown (key) : client.platformKeyUp (key);
		if (!*stillAlive || used)
			return 0;
	}
	return passToParent (message, wParam, lParam);
}

// Characters reach the editor as key presses; their key releases, and what the editor does not
// use, go to the host.
LRESULT Win32ChildWindow::onCharacter (UINT message, WPARAM wParam, LPARAM lParam)
{
	if (passingKey)
		return 0;
	if (message == WM_SYSCHAR)
		return passToParent (message, wParam, lParam); // Alt+key: the host's menus
	WPARAM character = wParam;
	if (wParam >= 0xd800 && wParam < 0xdc00)
	{
		highSurrogate = static_cast<wchar_t> (wParam);
		return 0;
	}
	if (wParam >= 0xdc00 && wParam < 0xe000 && highSurrogate)
		character = 0x10000 + ((static_cast<WPARAM> (highSurrogate) - 0xd800) << 10) + (wParam - 0xdc00);
	highSurrogate = 0;
	VstKeyCode key;
	if (keyFromCharacter (character, key))
	{
		const auto stillAlive = alive;
		if (client.platformKeyDown (key) || !*stillAlive)
			return 0;
	}
	return passToParent (message, wParam, lParam);
}

LRESULT Win32ChildWindow::passToParent (UINT message, WPARAM wParam, LPARAM lParam)
{
	HWND parent = GetParent (window);
	if (!parent)
		return DefWindowProcW (window, message, wParam, lParam);
	const auto stillAlive = alive;
	passingKey = true;
	const LRESULT result = SendMessageW (parent, message, wParam, lParam);
	if (*stillAlive)
		passingKey = false;
	return result;
}

} // namespace

std::unique_ptr<IWindow> createWin32ChildWindow (void* parentWindow, int width, int height, double contentScale,
                                                 IWindowClient& client, Win32PaintFunction paint, std::string* error,
                                                 Win32DpiFunction dpi)
{
	auto window = std::make_unique<Win32ChildWindow> (client, std::move (paint), std::move (dpi));
	if (!window->open (static_cast<HWND> (parentWindow), width, height, contentScale, error))
		return nullptr;
	return window;
}

} // namespace Platform
} // namespace VSTGUI
