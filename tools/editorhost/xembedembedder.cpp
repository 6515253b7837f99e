#include "xembedembedder.h"
#include "xcbreply.h"

#include <cstring>

namespace QXHost {

namespace {

// Opcodes and flags of the XEmbed protocol, version 0.
enum : uint32_t
{
	kEmbeddedNotify = 0,
	kWindowActivate = 1,
	kRequestFocus = 3,
	kFocusIn = 4,
	kFocusOut = 5,
	kFocusCurrent = 0,
	kFlagMapped = 1,
	kProtocolVersion = 0,
};

xcb_atom_t atomNamed (xcb_connection_t* connection, const char* name)
{
	XcbPtr<xcb_intern_atom_reply_t> reply (xcb_intern_atom_reply (
	    connection, xcb_intern_atom (connection, 0, static_cast<uint16_t> (std::strlen (name)), name), nullptr));
	return reply ? reply->atom : static_cast<xcb_atom_t> (XCB_ATOM_NONE);
}

} // namespace

XEmbedEmbedder::XEmbedEmbedder (xcb_connection_t* c, xcb_window_t socketWindow) : connection (c), socket (socketWindow)
{
	infoAtom = atomNamed (connection, "_XEMBED_INFO");
	messageAtom = atomNamed (connection, "_XEMBED");
}

bool XEmbedEmbedder::handleEvent (const xcb_generic_event_t& event)
{
	switch (event.response_type & 0x7f)
	{
		case XCB_CREATE_NOTIFY:
		{
			const auto& created = reinterpret_cast<const xcb_create_notify_event_t&> (event);
			if (created.parent != socket)
				return false;
			embed (created.window);
			return true;
		}
		case XCB_DESTROY_NOTIFY:
		{
			const auto& destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&> (event);
			if (destroyed.window != clientWindow)
				return false;
			clientWindow = 0;
			return true;
		}
		case XCB_CLIENT_MESSAGE:
		{
			const auto& message = reinterpret_cast<const xcb_client_message_event_t&> (event);
			if (message.type != messageAtom || message.format != 32 || message.data.data32[1] != kRequestFocus)
				return false;
			++requests;
			focusIn ();
			return true;
		}
		default: return false;
	}
}

void XEmbedEmbedder::embed (xcb_window_t window)
{
	XcbPtr<xcb_get_property_reply_t> info (xcb_get_property_reply (
	    connection, xcb_get_property (connection, 0, window, infoAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 2), nullptr));
	if (!info || info->format != 32 || xcb_get_property_value_length (info.get ()) < 8)
	{
		lastError = "XGetWindowProperty for _XEMBED_INFO failed";
		return;
	}
	const auto* words = static_cast<const uint32_t*> (xcb_get_property_value (info.get ()));
	clientWindow = window;
	version = words[0];
	flags = words[1];
	lastError.clear ();
	if (flags & kFlagMapped)
		xcb_map_window (connection, clientWindow);
	send (kEmbeddedNotify, 0, socket, kProtocolVersion);
	send (kWindowActivate);
	focusIn ();
}

void XEmbedEmbedder::focusIn ()
{
	send (kFocusIn, kFocusCurrent);
}

void XEmbedEmbedder::focusOut ()
{
	send (kFocusOut);
}

void XEmbedEmbedder::send (uint32_t message, uint32_t detail, uint32_t data1, uint32_t data2)
{
	if (!clientWindow)
		return;
	xcb_client_message_event_t event {};
	event.response_type = XCB_CLIENT_MESSAGE;
	event.format = 32;
	event.window = clientWindow;
	event.type = messageAtom;
	event.data.data32[0] = XCB_CURRENT_TIME;
	event.data.data32[1] = message;
	event.data.data32[2] = detail;
	event.data.data32[3] = data1;
	event.data.data32[4] = data2;
	xcb_send_event (connection, 0, clientWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*> (&event));
	xcb_flush (connection);
}

void XEmbedEmbedder::sendKey (uint8_t keycode, uint16_t state, bool press)
{
	if (!clientWindow)
		return;
	const xcb_screen_t* screen = xcb_setup_roots_iterator (xcb_get_setup (connection)).data;
	xcb_key_press_event_t event {};
	event.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
	event.detail = keycode;
	event.time = XCB_CURRENT_TIME;
	event.root = screen->root;
	event.event = clientWindow;
	event.child = XCB_NONE;
	event.state = state;
	event.same_screen = 1;
	xcb_send_event (connection, 0, clientWindow, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
	                reinterpret_cast<const char*> (&event));
	xcb_flush (connection);
}

} // namespace QXHost
