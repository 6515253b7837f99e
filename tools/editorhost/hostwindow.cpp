/*
 * Opens an X11 top-level window over xcb, keeps its size, and tells the size changes it asked for
 * apart from those a user or window manager made. resize queues each requested size in ownResizes.
 * handleEvents drains the event queue, lets an XEmbed embedder see each event first, consumes
 * matching ConfigureNotify sizes from that queue, and passes the last foreign size to
 * takeUserSize, which may resize again. handleEvents also records close requests and key presses.
 * capture reads what the server shows of the window into a cairo surface, and savePNG writes it to
 * a file.
 */
#include "hostwindow.h"
#include "xcbreply.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace QXHost {
namespace {

xcb_atom_t internAtom (xcb_connection_t* connection, const char* name)
{
	// only_if_exists is 0, so the atom is created when missing; a failed request gives no reply
	// and so XCB_ATOM_NONE.
	XcbPtr<xcb_intern_atom_reply_t> reply (xcb_intern_atom_reply (
	    connection, xcb_intern_atom (connection, 0, static_cast<uint16_t> (std::strlen (name)), name), nullptr));
	return reply ? reply->atom : static_cast<xcb_atom_t> (XCB_ATOM_NONE);
}

constexpr uint32_t kBackground = 0x202020;

} // namespace

std::unique_ptr<HostWindow> HostWindow::open (int width, int height, const std::string& title, std::string* error,
                                              Embedding embedding)
{
	std::unique_ptr<HostWindow> result (new HostWindow);
	// With no display name xcb uses DISPLAY and returns a connection object even on failure, so
	// the error is checked rather than the pointer; returning nullptr still lets the destructor
	// disconnect it.
	result->connection_ = xcb_connect (nullptr, nullptr);
	if (xcb_connection_has_error (result->connection_))
	{
		if (error)
			*error = "cannot connect to the X server; is DISPLAY set?";
		return nullptr;
	}
	xcb_connection_t* c = result->connection_;
	xcb_screen_t* screen = xcb_setup_roots_iterator (xcb_get_setup (c)).data;
	result->width_ = width;
	result->height_ = height;
	result->window = xcb_generate_id (c);
	// Values follow the mask's bit order, background pixel before event mask. StructureNotify
	// brings the window's own ConfigureNotify, SubstructureNotify its children's, and KeyPress the
	// keys handleEvents counts.
	const uint32_t values[2] = {kBackground, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
	                                             XCB_EVENT_MASK_KEY_PRESS};
	xcb_create_window (c, XCB_COPY_FROM_PARENT, result->window, screen->root, 0, 0, static_cast<uint16_t> (width),
	                   static_cast<uint16_t> (height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
	                   XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
	xcb_change_property (c, XCB_PROP_MODE_REPLACE, result->window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
	                     static_cast<uint32_t> (title.size ()), title.data ());
	// Naming WM_DELETE_WINDOW in WM_PROTOCOLS makes a window manager send a client message on
	// close, which handleEvents matches against deleteAtom.
	const xcb_atom_t protocols = internAtom (c, "WM_PROTOCOLS");
	result->deleteAtom = internAtom (c, "WM_DELETE_WINDOW");
	xcb_change_property (c, XCB_PROP_MODE_REPLACE, result->window, protocols, XCB_ATOM_ATOM, 32, 1,
	                     &result->deleteAtom);
	if (embedding == Embedding::XEmbed)
		result->embedder_ = std::make_unique<XEmbedEmbedder> (c, result->window);
	xcb_map_window (c, result->window);
	// xcb buffers requests; the window appears only once they are flushed.
	xcb_flush (c);
	return result;
}

HostWindow::~HostWindow ()
{
	if (window)
		xcb_destroy_window (connection_, window);
	xcb_flush (connection_);
	xcb_disconnect (connection_);
}

// width_ and height_ change before the server confirms. The queued size marks the ConfigureNotify
// it causes as the host's own: resize (800, 600) queues 800x600, and the notify of that size later
// removes it.
void HostWindow::resize (int width, int height)
{
	width_ = width;
	height_ = height;
	const uint32_t values[2] = {static_cast<uint32_t> (width), static_cast<uint32_t> (height)};
	xcb_configure_window (connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
	ownResizes.emplace_back (width, height);
	xcb_flush (connection_);
}

void HostWindow::setUserResize (UserResize handlers)
{
	userResize = std::move (handlers);
	// WM_NORMAL_HINTS: flags, 4 unused, minimum, maximum, increments, minimum and maximum aspect.
	constexpr uint32_t kMinSize = 16, kMaxSize = 32, kAspect = 128;
	uint32_t hints[18] = {};
	// Both aspect bounds are the maximum size, pinning the ratio: a maximum of 1600 x 1200 gives
	// 1600:1200 at each end. Without positive widths all 18 words stay 0 and the hints ask for
	// nothing.
	if (userResize.minWidth > 0 && userResize.maxWidth > 0)
	{
		hints[0] = kMinSize | kMaxSize | kAspect;
		hints[5] = static_cast<uint32_t> (userResize.minWidth);
		hints[6] = static_cast<uint32_t> (userResize.minHeight);
		hints[7] = static_cast<uint32_t> (userResize.maxWidth);
		hints[8] = static_cast<uint32_t> (userResize.maxHeight);
		hints[11] = hints[13] = static_cast<uint32_t> (userResize.maxWidth);
		hints[12] = hints[14] = static_cast<uint32_t> (userResize.maxHeight);
	}
	xcb_change_property (connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
	                     32, 18, hints);
	xcb_flush (connection_);
}

void HostWindow::handleEvents ()
{
	std::optional<std::pair<int, int>> proposed; // the last size someone else gave the window
	// xcb_poll_for_event never blocks, so this drains only what is already queued.
	while (XcbPtr<xcb_generic_event_t> event {xcb_poll_for_event (connection_)})
	{
		if (embedder_ && embedder_->handleEvent (*event))
			continue;
		// Masking with 0x7f drops the bit set on events another client sent, so those are handled
		// like the server's.
		if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
			++keyPresses_;
		if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY)
		{
			const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*> (event.get ());
			if (configure->window != window)
				continue;
			const std::pair<int, int> size (configure->width, configure->height);
			// A match drops that entry and every earlier one, which later requests superseded:
			// with 400x300 and 500x400 queued, a 500x400 notify empties the queue. An unmatched
			// size equal to the current one changes nothing.
			auto own = std::find (ownResizes.begin (), ownResizes.end (), size);
			if (own != ownResizes.end ())
				ownResizes.erase (ownResizes.begin (), own + 1);
			else if (size != std::pair<int, int> (width_, height_))
			{
				ownResizes.clear (); // a window manager may have changed what was asked
				proposed = size;
			}
			continue;
		}
		if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
			continue;
		const auto* message = reinterpret_cast<const xcb_client_message_event_t*> (event.get ());
		if (message->format == 32 && message->data.data32[0] == deleteAtom)
			closeRequested_ = true;
	}
	// A broken connection delivers no more events, so it counts as a close request.
	if (xcb_connection_has_error (connection_))
		closeRequested_ = true;
	if (proposed)
		takeUserSize (proposed->first, proposed->second);
}

// Without a constrain handler, or when it refuses, the window goes back to width_ x height_
// through resize, which queues that size as the host's own. Otherwise the stored size becomes the
// proposed one the window already has, and a differing allowed size resizes again: proposed 1000 x
// 700, allowed 1000 x 750 gives resize (1000, 750), then resized (1000, 750).
void HostWindow::takeUserSize (int width, int height)
{
	int allowedWidth = width, allowedHeight = height;
	if (!userResize.constrain || !userResize.constrain (allowedWidth, allowedHeight))
	{
		resize (width_, height_);
		return;
	}
	width_ = width;
	height_ = height;
	if (allowedWidth != width || allowedHeight != height)
		resize (allowedWidth, allowedHeight);
	if (userResize.resized)
		userResize.resized (allowedWidth, allowedHeight);
}

xcb_window_t HostWindow::mappedChild () const
{
	XcbPtr<xcb_query_tree_reply_t> tree (
	    xcb_query_tree_reply (connection_, xcb_query_tree (connection_, window), nullptr));
	if (!tree || xcb_query_tree_children_length (tree.get ()) == 0)
		return 0;
	const xcb_window_t child = xcb_query_tree_children (tree.get ())[0];
	XcbPtr<xcb_get_window_attributes_reply_t> attributes (
	    xcb_get_window_attributes_reply (connection_, xcb_get_window_attributes (connection_, child), nullptr));
	// Viewable needs the child and all its ancestors mapped, so this stays 0 until the host window
	// is mapped too.
	return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE ? child : 0;
}

// The server returns only pixels that are on screen: a window that reaches past the screen's edge
// is read as far as it is visible, and the rest of the picture stays black.
cairo_surface_t* HostWindow::capture (std::string* error) const
{
	const xcb_screen_t* screen = xcb_setup_roots_iterator (xcb_get_setup (connection_)).data;
	// The window's corner in root coordinates, clamped to 0. Example: an 800 x 600 window at x
	// 1700 on a 1920-pixel screen gives visibleWidth 220.
	XcbPtr<xcb_translate_coordinates_reply_t> origin (xcb_translate_coordinates_reply (
	    connection_, xcb_translate_coordinates (connection_, window, screen->root, 0, 0), nullptr));
	const int left = origin ? std::max<int> (origin->dst_x, 0) : 0;
	const int top = origin ? std::max<int> (origin->dst_y, 0) : 0;
	const int visibleWidth = std::min (width_, screen->width_in_pixels - left);
	const int visibleHeight = std::min (height_, screen->height_in_pixels - top);
	if (visibleWidth <= 0 || visibleHeight <= 0)
	{
		if (error)
			*error = "the window is not on the screen";
		return nullptr;
	}

	xcb_generic_error_t* rawError = nullptr;
	XcbPtr<xcb_get_image_reply_t> image (xcb_get_image_reply (
	    connection_,
	    xcb_get_image (connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<uint16_t> (visibleWidth),
	                   static_cast<uint16_t> (visibleHeight), ~0u),
	    &rawError));
	XcbPtr<xcb_generic_error_t> failure (rawError);
	if (!image)
	{
		if (error)
			*error =
			    "cannot read the window's pixels (X error " + std::to_string (failure ? failure->error_code : 0) + ")";
		return nullptr;
	}
	const int stride = visibleWidth * 4;
	const int length = xcb_get_image_data_length (image.get ());
	// 24- and 32-bit visuals come as 32-bit pixels in the server's byte order, which on this
	// little-endian machine is cairo's RGB24 layout.
	if ((image->depth != 24 && image->depth != 32) || length < stride * visibleHeight)
	{
		if (error)
			*error = "unsupported screen depth " + std::to_string (image->depth) + " (need 24 or 32)";
		return nullptr;
	}
	// The picture is the whole window: a very large one may be more than cairo can make.
	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_RGB24, width_, height_);
	if (cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS)
	{
		if (error)
			*error = "cannot make a picture of " + std::to_string (width_) + " x " + std::to_string (height_) +
			         " pixels: " + cairo_status_to_string (cairo_surface_status (surface));
		cairo_surface_destroy (surface);
		return nullptr;
	}
	// cairo needs a flush before its data is written directly and mark_dirty after. The target is
	// cleared because only the visible part is copied: in the example each of 600 rows gets 880
	// bytes and the other 580 columns stay black.
	cairo_surface_flush (surface);
	unsigned char* target = cairo_image_surface_get_data (surface);
	const int targetStride = cairo_image_surface_get_stride (surface);
	std::memset (target, 0, static_cast<size_t> (targetStride) * static_cast<size_t> (height_));
	const uint8_t* source = xcb_get_image_data (image.get ());
	for (int row = 0; row < visibleHeight; ++row)
		std::memcpy (target + row * targetStride, source + row * stride, static_cast<size_t> (stride));
	cairo_surface_mark_dirty (surface);
	return surface;
}

bool HostWindow::savePNG (const std::string& path, std::string* error) const
{
	cairo_surface_t* surface = capture (error);
	if (!surface)
		return false;
	const cairo_status_t status = cairo_surface_write_to_png (surface, path.c_str ());
	cairo_surface_destroy (surface);
	if (status != CAIRO_STATUS_SUCCESS)
	{
		if (error)
			*error = "cannot write " + path + ": " + cairo_status_to_string (status);
		return false;
	}
	return true;
}

} // namespace QXHost
