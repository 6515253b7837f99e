// The embedder side of the XEmbed protocol, behaving as a GTK socket does: when a window is
// created inside the socket it reads the window's _XEMBED_INFO first (a client without it is not
// embedded), maps it if it asks to be mapped, and tells it that it is embedded, that its top-level
// window is active and that it has the focus. Keys are sent on to the client; its requests for
// the focus are answered.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

namespace QXHost {

class XEmbedEmbedder
{
public:
	// The socket window must select SubstructureNotify, so that new children are announced to it.
	XEmbedEmbedder (xcb_connection_t* connection, xcb_window_t socket);

	// Takes the socket window's events; true for those it handled.
	bool handleEvent (const xcb_generic_event_t& event);

	// The embedded client (0 until one was embedded) and what its _XEMBED_INFO said.
	xcb_window_t client () const { return clientWindow; }
	uint32_t clientVersion () const { return version; }
	uint32_t clientFlags () const { return flags; }
	// Why the last window created inside the socket was not embedded.
	const std::string& error () const { return lastError; }
	int focusRequests () const { return requests; }

	// The client's focus as a socket gives and takes it.
	void focusIn ();
	void focusOut ();
	// Sends a key event to the client, as a socket passes on the keys its window receives.
	void sendKey (uint8_t keycode, uint16_t state, bool press);

private:
	void embed (xcb_window_t window);
	void send (uint32_t message, uint32_t detail = 0, uint32_t data1 = 0, uint32_t data2 = 0);

	xcb_connection_t* connection;
	xcb_window_t socket;
	xcb_atom_t infoAtom {XCB_ATOM_NONE};
	xcb_atom_t messageAtom {XCB_ATOM_NONE};
	xcb_window_t clientWindow {0};
	uint32_t version {0};
	uint32_t flags {0};
	int requests {0};
	std::string lastError;
};

} // namespace QXHost
