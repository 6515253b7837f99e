#include "xembed.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <utility>

namespace VSTGUI {
namespace Platform {
namespace X11 {

void sendClientMessage (xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type, const uint32_t (&data)[5])
{
	xcb_client_message_event_t message {};
	message.response_type = XCB_CLIENT_MESSAGE;
	message.format = 32;
	message.window = window;
	message.type = type;
	for (int i = 0; i < 5; ++i)
		message.data.data32[i] = data[i];
	xcb_send_event (connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*> (&message));
}

bool XEmbedClient::init (xcb_connection_t* connection)
{
	auto intern = [connection] (const char* name, size_t length) {
		return xcb_intern_atom (connection, 0, static_cast<uint16_t> (length), name);
	};
	auto infoCookie = intern ("_XEMBED_INFO", sizeof ("_XEMBED_INFO") - 1);
	auto messageCookie = intern ("_XEMBED", sizeof ("_XEMBED") - 1);
	for (auto [cookie, atom] : {std::pair {infoCookie, &infoAtom}, std::pair {messageCookie, &messageAtom}})
	{
		std::unique_ptr<xcb_intern_atom_reply_t, decltype (&std::free)> reply (
		    xcb_intern_atom_reply (connection, cookie, nullptr), &std::free);
		if (reply)
			*atom = reply->atom;
	}
	return infoAtom != XCB_ATOM_NONE && messageAtom != XCB_ATOM_NONE;
}

void XEmbedClient::announce (xcb_connection_t* connection, xcb_window_t window) const
{
	if (infoAtom == XCB_ATOM_NONE)
		return;
	const uint32_t info[2] = {kXEmbedVersion, kXEmbedFlagMapped};
	xcb_change_property (connection, XCB_PROP_MODE_REPLACE, window, infoAtom, infoAtom, 32, 2, info);
}

bool XEmbedClient::isXEmbedMessage (const xcb_client_message_event_t& message) const
{
	return messageAtom != XCB_ATOM_NONE && message.type == messageAtom && message.format == 32;
}

void XEmbedClient::handle (const xcb_client_message_event_t& message)
{
	if (!isXEmbedMessage (message))
		return;
	switch (message.data.data32[1])
	{
		case kXEmbedEmbeddedNotify: embedderWindow = message.data.data32[3]; break;
		case kXEmbedWindowActivate: windowActive = true; break;
		case kXEmbedWindowDeactivate: windowActive = false; break;
		case kXEmbedFocusIn: focused = true; break;
		case kXEmbedFocusOut: focused = false; break;
		default: break; // accelerators, modality, focus traversal: nothing the editor uses
	}
}

void XEmbedClient::requestFocus (xcb_connection_t* connection, xcb_timestamp_t time) const
{
	if (!isEmbedded () || focused)
		return;
	sendClientMessage (connection, embedderWindow, messageAtom, {time, kXEmbedRequestFocus, 0, 0, 0});
}

} // namespace X11
} // namespace Platform
} // namespace VSTGUI
