// The host's own top-level window on Windows, into which a plug-in's editor is embedded (as the
// child of its HWND), and what it shows on screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <vector>

namespace QXHost {

// Pixels read from the screen: 0x00RRGGBB words, rows from the top.
struct Capture
{
	int width {0};
	int height {0};
	std::vector<uint32_t> pixels;

	uint32_t pixel (int x, int y) const { return pixels[static_cast<size_t> (y) * width + x] & 0xffffffu; }
};

class HostWindow
{
public:
	// Opens and shows a window whose client area has the given size.
	static std::unique_ptr<HostWindow> open (int width, int height, const std::string& title, std::string* error);
	~HostWindow ();

	HWND id () const { return window; }
	int width () const { return width_; }
	int height () const { return height_; }

	// Resizes the client area.
	void resize (int width, int height);
	// A user's resizing (dragging the window's edge or corner): constrain turns a proposed client
	// size into the one the host takes (false: none, the window keeps its size), also while the
	// drag goes on; resized hears the client size the window then has. minimum and maximum are
	// unused here (constrain keeps the size between them).
	struct UserResize
	{
		std::function<bool (int& width, int& height)> constrain;
		std::function<void (int width, int height)> resized;
		int minWidth {0}, minHeight {0}, maxWidth {0}, maxHeight {0};
	};
	void setUserResize (UserResize handlers) { userResize = std::move (handlers); }
	// Dispatches the messages that are waiting (the thread's: the editor's too), without waiting.
	void handleEvents ();
	bool closeRequested () const { return closeRequested_; }
	// Key presses that reached the host's own window (for example passed on by the editor).
	int keyPresses () const { return keyPresses_; }

	// The first child window (the embedded editor) once it is visible, else null.
	HWND mappedChild () const;

	// What the client area shows on screen, child windows included; nothing when it cannot be read.
	// Pixels off the screen read as black.
	std::optional<Capture> capture (std::string* error) const;
	// The capture as a PNG file (opaque RGB). False and a message in error when it cannot.
	bool savePNG (const std::string& path, std::string* error) const;

private:
	HostWindow () = default;
	static LRESULT CALLBACK windowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam);

	void onSizing (WPARAM edge, RECT& outer);
	void onSize (int width, int height);

	HWND window {nullptr};
	int width_ {0};
	int height_ {0};
	UserResize userResize;
	bool closeRequested_ {false};
	int keyPresses_ {0};
};

} // namespace QXHost
