// The host's own top-level X11 window, into which a plug-in's editor is embedded.
#pragma once

#include "xembedembedder.h"

#include <cairo/cairo.h>
#include <xcb/xcb.h>

#include <memory>
#include <string>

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

	xcb_connection_t* connection_ {nullptr};
	xcb_window_t window {0};
	xcb_atom_t deleteAtom {XCB_ATOM_NONE};
	int width_ {0};
	int height_ {0};
	bool closeRequested_ {false};
	int keyPresses_ {0};
	std::unique_ptr<XEmbedEmbedder> embedder_;
};

} // namespace QXHost
