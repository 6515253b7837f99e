// The client side of the XEmbed protocol, which GTK and Qt hosts use to embed foreign windows:
// the _XEMBED_INFO property that announces the client, and the embedder's messages that tell it
// whether it is embedded, whether its top-level window is active and whether it has the focus.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace VSTGUI {
namespace Platform {
namespace X11 {

// Message opcodes (the second word of an _XEMBED client message).
enum XEmbedMessage : uint32_t
{
	kXEmbedEmbeddedNotify = 0,
	kXEmbedWindowActivate = 1,
	kXEmbedWindowDeactivate = 2,
	kXEmbedRequestFocus = 3,
	kXEmbedFocusIn = 4,
	kXEmbedFocusOut = 5,
};

// Sends a 32-bit client message of the given type to a window (no event mask: only the window's
// owner gets it). Does not flush.
void sendClientMessage (xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type, const uint32_t (&data)[5]);

constexpr uint32_t kXEmbedVersion = 0;
constexpr uint32_t kXEmbedFlagMapped = 1u << 0;

class XEmbedClient
{
public:
	// Interns the protocol's atoms (one round trip). False when the server answers none.
	bool init (xcb_connection_t* connection);
	// Announces the window as an XEmbed client that wants to be mapped.
	void announce (xcb_connection_t* connection, xcb_window_t window) const;

	bool isXEmbedMessage (const xcb_client_message_event_t& message) const;
	// Takes an embedder's message into the state below.
	void handle (const xcb_client_message_event_t& message);

	// Asks the embedder for the keyboard focus. Without an embedder the host keeps the focus and
	// passes keys to the view itself (IPlugView::onKeyDown): the window does not take it.
	void requestFocus (xcb_connection_t* connection, xcb_timestamp_t time) const;

	xcb_window_t embedder () const { return embedderWindow; }
	bool isEmbedded () const { return embedderWindow != 0; }
	bool isWindowActive () const { return windowActive; }
	bool hasFocus () const { return focused; }

private:
	xcb_atom_t infoAtom {XCB_ATOM_NONE};
	xcb_atom_t messageAtom {XCB_ATOM_NONE};
	xcb_window_t embedderWindow {0};
	bool windowActive {false};
	bool focused {false};
};

} // namespace X11
} // namespace Platform
} // namespace VSTGUI
