#include "hostwindow.h"
#include "serve.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace QXHost {
namespace {

constexpr wchar_t kClassName[] = L"QXHostWindow";
constexpr COLORREF kBackground = RGB (0x20, 0x20, 0x20);
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Away from the screen's corner, so that a drag can leave the window on every side.
constexpr int kLeft = 40;
constexpr int kTop = 40;

bool registerClass (WNDPROC procedure, std::string* error)
{
	WNDCLASSEXW existing {};
	existing.cbSize = sizeof (existing);
	if (GetClassInfoExW (GetModuleHandleW (nullptr), kClassName, &existing))
		return true;
	WNDCLASSEXW windowClass {};
	windowClass.cbSize = sizeof (windowClass);
	windowClass.lpfnWndProc = procedure;
	windowClass.hInstance = GetModuleHandleW (nullptr);
	windowClass.hCursor = LoadCursorW (nullptr, reinterpret_cast<LPCWSTR> (IDC_ARROW));
	// Owned by the class: the system deletes it with the class.
	windowClass.hbrBackground = CreateSolidBrush (kBackground);
	windowClass.lpszClassName = kClassName;
	if (RegisterClassExW (&windowClass))
		return true;
	if (error)
		*error = "cannot register the host window's class (Windows error " + std::to_string (GetLastError ()) + ")";
	return false;
}

std::wstring wide (const std::string& text)
{
	std::wstring result (text.size () + 1, L'\0');
	const int length =
	    MultiByteToWideChar (CP_UTF8, 0, text.c_str (), -1, &result[0], static_cast<int> (result.size ()));
	result.resize (length > 0 ? static_cast<size_t> (length - 1) : 0);
	return result;
}

// The outer size of a window whose client area has the given size.
SIZE outerSize (int width, int height)
{
	RECT rect {0, 0, width, height};
	AdjustWindowRectEx (&rect, kStyle, FALSE, 0);
	return {rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

std::unique_ptr<HostWindow> HostWindow::open (int width, int height, const std::string& title, std::string* error)
{
	if (!registerClass (&HostWindow::windowProc, error))
		return nullptr;
	std::unique_ptr<HostWindow> result (new HostWindow);
	result->width_ = width;
	result->height_ = height;
	const SIZE size = outerSize (width, height);
	result->window = CreateWindowExW (0, kClassName, wide (title).c_str (), kStyle, kLeft, kTop, size.cx, size.cy,
	                                  nullptr, nullptr, GetModuleHandleW (nullptr), result.get ());
	if (!result->window)
	{
		if (error)
			*error = "cannot create the host window (Windows error " + std::to_string (GetLastError ()) + ")";
		return nullptr;
	}
	ShowWindow (result->window, SW_SHOWNORMAL);
	SetForegroundWindow (result->window);
	UpdateWindow (result->window);
	return result;
}

HostWindow::~HostWindow ()
{
	if (!window)
		return;
	SetWindowLongPtrW (window, GWLP_USERDATA, 0);
	DestroyWindow (window);
}

LRESULT CALLBACK HostWindow::windowProc (HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
	if (message == WM_NCCREATE)
		SetWindowLongPtrW (hwnd, GWLP_USERDATA,
		                   reinterpret_cast<LONG_PTR> (reinterpret_cast<CREATESTRUCTW*> (lParam)->lpCreateParams));
	auto* self = reinterpret_cast<HostWindow*> (GetWindowLongPtrW (hwnd, GWLP_USERDATA));
	if (self)
	{
		switch (message)
		{
			case WM_CLOSE: self->closeRequested_ = true; return 0;
			case WM_SIZING: self->onSizing (wParam, *reinterpret_cast<RECT*> (lParam)); return TRUE;
			case WM_SIZE:
				if (wParam != SIZE_MINIMIZED)
					self->onSize (LOWORD (lParam), HIWORD (lParam));
				break;
			case WM_KEYDOWN:
			case WM_SYSKEYDOWN: ++self->keyPresses_; break;
			default: break;
		}
	}
	return DefWindowProcW (hwnd, message, wParam, lParam);
}

void HostWindow::resize (int width, int height)
{
	width_ = width;
	height_ = height;
	const SIZE size = outerSize (width, height);
	SetWindowPos (window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// While the user drags: the outer rectangle becomes the one of the allowed client size, the edge
// or corner that is not dragged staying where it is.
void HostWindow::onSizing (WPARAM edge, RECT& outer)
{
	const SIZE frame = outerSize (0, 0);
	int width = (outer.right - outer.left) - frame.cx, height = (outer.bottom - outer.top) - frame.cy;
	if (!userResize.constrain || !userResize.constrain (width, height))
	{
		width = width_;
		height = height_;
	}
	const SIZE size = outerSize (width, height);
	if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
		outer.left = outer.right - size.cx;
	else
		outer.right = outer.left + size.cx;
	if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
		outer.top = outer.bottom - size.cy;
	else
		outer.bottom = outer.top + size.cy;
}

// A client size that the host did not set itself (resize sets it first) is the user's.
void HostWindow::onSize (int width, int height)
{
	if ((width == width_ && height == height_) || !userResize.resized)
		return;
	int allowedWidth = width, allowedHeight = height;
	if (!userResize.constrain || !userResize.constrain (allowedWidth, allowedHeight))
	{
		resize (width_, height_);
		return;
	}
	if (allowedWidth != width || allowedHeight != height)
		resize (allowedWidth, allowedHeight);
	else
	{
		width_ = width;
		height_ = height;
	}
	userResize.resized (allowedWidth, allowedHeight);
}

void HostWindow::handleEvents ()
{
	runMessagesOnce (0);
}

HWND HostWindow::mappedChild () const
{
	HWND child = GetWindow (window, GW_CHILD);
	return child && IsWindowVisible (child) ? child : nullptr;
}

// Read from the screen, as a person sees it: whatever covers the window is read too.
std::optional<Capture> HostWindow::capture (std::string* error) const
{
	auto fail = [error] (const std::string& message) {
		if (error)
			*error = message;
		return std::nullopt;
	};
	POINT origin {0, 0};
	ClientToScreen (window, &origin);
	const int screenLeft = GetSystemMetrics (SM_XVIRTUALSCREEN);
	const int screenTop = GetSystemMetrics (SM_YVIRTUALSCREEN);
	const int screenRight = screenLeft + GetSystemMetrics (SM_CXVIRTUALSCREEN);
	const int screenBottom = screenTop + GetSystemMetrics (SM_CYVIRTUALSCREEN);
	const int left = std::max<int> (origin.x, screenLeft);
	const int top = std::max<int> (origin.y, screenTop);
	const int visibleWidth = std::min<int> (origin.x + width_, screenRight) - left;
	const int visibleHeight = std::min<int> (origin.y + height_, screenBottom) - top;
	if (visibleWidth <= 0 || visibleHeight <= 0)
		return fail ("the window is not on the screen");

	BITMAPINFO info {};
	info.bmiHeader.biSize = sizeof (info.bmiHeader);
	info.bmiHeader.biWidth = visibleWidth;
	info.bmiHeader.biHeight = -visibleHeight; // rows from the top
	info.bmiHeader.biPlanes = 1;
	info.bmiHeader.biBitCount = 32;
	info.bmiHeader.biCompression = BI_RGB;
	HDC screen = GetDC (nullptr);
	HDC memory = CreateCompatibleDC (screen);
	void* bits = nullptr;
	HBITMAP bitmap = CreateDIBSection (screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
	bool copied = false;
	if (memory && bitmap)
	{
		HGDIOBJ previous = SelectObject (memory, bitmap);
		copied = BitBlt (memory, 0, 0, visibleWidth, visibleHeight, screen, left, top, SRCCOPY) != 0;
		GdiFlush ();
		SelectObject (memory, previous);
	}
	Capture result;
	bool tooLarge = false;
	if (copied)
	{
		result.width = width_;
		result.height = height_;
		// The picture is the whole window: a very large one may be more than memory holds.
		try
		{
			result.pixels.assign (static_cast<size_t> (width_) * height_, 0u);
		}
		catch (const std::bad_alloc&)
		{
			copied = false;
			tooLarge = true;
		}
	}
	if (copied)
	{
		const auto* source = static_cast<const uint32_t*> (bits);
		const int offsetX = left - origin.x;
		const int offsetY = top - origin.y;
		for (int row = 0; row < visibleHeight; ++row)
			std::memcpy (&result.pixels[static_cast<size_t> (row + offsetY) * width_ + offsetX],
			             source + static_cast<size_t> (row) * visibleWidth, static_cast<size_t> (visibleWidth) * 4);
	}
	if (bitmap)
		DeleteObject (bitmap);
	if (memory)
		DeleteDC (memory);
	ReleaseDC (nullptr, screen);
	if (tooLarge)
		return fail ("cannot make a picture of " + std::to_string (width_) + " x " + std::to_string (height_) +
		             " pixels: out of memory");
	if (!copied)
		return fail ("cannot read the screen's pixels");
	return result;
}

} // namespace QXHost
