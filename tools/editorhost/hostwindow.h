// The host's own top-level X11 window, into which a plug-in's editor is embedded.
#pragma once

#include "xembedembedder.h"

#include <cairo/cairo.h>
#include <xcb/xcb.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace QXHost {

// How the host takes in the editor's window: as a plain child of its own, or as an XEmbed
// embedder (GTK and Qt hosts).
enum class Embedding
{
	Reparent,
	XEmbed,
};

class HostWindow
{
public:
	// Opens and maps a window of the given size on the display named by DISPLAY.
	static std::unique_ptr<HostWindow> open (int width, int height, const std::string& title, std::string* error,
	                                         Embedding embedding = Embedding::Reparent);
	~HostWindow ();

	xcb_connection_t* connection () const { return connection_; }
	xcb_window_t id () const { return window; }
	int fd () const { return xcb_get_file_descriptor (connection_); }
	int width () const { return width_; }
	int height () const { return height_; }

	void resize (int width, int height);
	// A user's resizing (through the window manager): constrain turns a proposed size into the one
	// the host takes (false: none, the window goes back to its size), resized hears the size the
	// window then has. Sizes a window manager proposes while the loop is busy are taken at once,
	// only the last. minimum and maximum go to the window manager with the aspect between them.
	struct UserResize
	{
		std::function<bool (int& width, int& height)> constrain;
		std::function<void (int width, int height)> resized;
		int minWidth {0}, minHeight {0}, maxWidth {0}, maxHeight {0};
	};
	void setUserResize (UserResize handlers);
	// Handles what the server sent; call it whenever the fd is readable and after round trips.
	void handleEvents ();
	bool closeRequested () const { return closeRequested_; }
	// The embedder when the window embeds with XEmbed, else null.
	XEmbedEmbedder* embedder () const { return embedder_.get (); }
	// Key presses that reached the host's own window (for example passed on by the editor).
	int keyPresses () const { return keyPresses_; }

	// The first child window (the embedded editor) once it is mapped, else 0.
	xcb_window_t mappedChild () const;

	// What the window shows on screen, embedded windows included; null when it cannot be read.
	// The caller destroys the surface.
	cairo_surface_t* capture (std::string* error) const;
	bool savePNG (const std::string& path, std::string* error) const;

private:
	HostWindow () = default;
	void takeUserSize (int width, int height);

	xcb_connection_t* connection_ {nullptr};
	xcb_window_t window {0};
	xcb_atom_t deleteAtom {XCB_ATOM_NONE};
	int width_ {0};
	int height_ {0};
	// Sizes asked of the server whose ConfigureNotify has not come yet (those are the host's own).
	std::deque<std::pair<int, int>> ownResizes;
	UserResize userResize;
	bool closeRequested_ {false};
	int keyPresses_ {0};
	std::unique_ptr<XEmbedEmbedder> embedder_;
};

} // namespace QXHost
