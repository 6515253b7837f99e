// An X11 window inside a host's window, drawn with cairo and driven by the host's event loop.
//
// The window has its own xcb connection. Its socket is watched through the loop; every time it
// is readable, all queued events are handled (pointer motion coalesced), and then whatever became
// invalid is painted once into a back buffer and copied to the window. An invalidation from
// outside that dispatch (a timer, the host) wakes the loop by sending the window a client message.
//
// The window is an XEmbed client as well, for hosts that embed with that protocol (GTK, Qt); hosts
// that simply make it a child of their window work the same. A press asks an embedder for the
// keyboard focus; a plain host keeps its focus and passes keys through the view.

#include "../cairo/cairographics.h"
#include "../platformwindow.h"
#include "dirtyregion.h"
#include "x11keyboard.h"
#include "x11pointer.h"
#include "xembed.h"

#include <cairo/cairo-xcb.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>

namespace VSTGUI {
namespace Platform {
namespace {

// A window's side in pixels: X11 takes at most 32767 (its coordinates are 16-bit and signed).
int toPixels (int frameSize, double scale)
{
	return static_cast<int> (std::lround (std::clamp (frameSize * scale, 1., 32767.)));
}

using namespace X11;

struct FreeDeleter
{
	void operator() (void* p) const { std::free (p); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

constexpr char kWakeAtomName[] = "_QX_EDITOR_WAKE";

class X11ChildWindow final : public IWindow
{
public:
	X11ChildWindow (IWindowClient& windowClient, IEventLoop& eventLoop) : client (windowClient), loop (eventLoop) {}
	~X11ChildWindow () override;

	bool open (uint32_t parent, int width, int height, double contentScale, std::string* error);

	void invalidate (double x, double y, double width, double height) override;
	void setSize (int width, int height) override;
	void setContentScale (double scale) override;
	uint32_t nativeHandle () const override { return window; }
	void flushPaint () override;
	bool isClosed () const override { return closed; }

private:
	bool findVisual (uint32_t parent, std::string* error);
	// The back buffer no longer holds the window's pixels: everything is painted at the next
	// paint, into a back buffer of the window's size made then (once however often the size changed).
	void discardBackBuffer ();
	void applyPixelSize ();
	void requestWake ();
	void dispatch ();
	void handleEvent (const xcb_generic_event_t& event);
	void onButtonPress (const xcb_button_press_event_t& event);
	void onButtonRelease (const xcb_button_release_event_t& event);
	void onMotion (const xcb_motion_notify_event_t& event);
	void onLeave (const xcb_leave_notify_event_t& leave);
	void onKey (const xcb_key_press_event_t& event, bool press);
	void onFocus (const xcb_focus_in_event_t& event, bool in);
	bool isViewable () const;
	void cancelGesture ();
	void paintDirty ();
	void blit (const PixelRect& rect);
	PointerEvent pointerAt (int16_t x, int16_t y, uint16_t state) const;

	IWindowClient& client;
	IEventLoop& loop;
	xcb_connection_t* connection {nullptr};
	xcb_window_t window {0};
	xcb_visualtype_t* visual {nullptr}; // lives in the connection's setup data
	uint8_t depth {0};
	xcb_colormap_t colormap {0}; // only when the parent's visual could not be used
	xcb_atom_t wakeAtom {XCB_ATOM_NONE};
	xcb_window_t parentWindow {0};
	XEmbedClient xembed;
	KeyboardMapping keyboard;
	bool serverFocus {false}; // the server gave this window the keyboard focus itself
	int fd {-1};
	bool watching {false};
	bool closed {false}; // destroyed with the parent, or the connection broke

	cairo_surface_t* windowSurface {nullptr};
	cairo_surface_t* backSurface {nullptr};
	bool backValid {false};
	int backWidth {0}; // the back buffer's size
	int backHeight {0};
	// The sizes this window asked the server for whose ConfigureNotify has not come back yet: those
	// events are its own resizes, not someone else's, however late they arrive.
	std::deque<std::pair<int, int>> ownResizes;

	int frameWidth {0};
	int frameHeight {0};
	double scale {1.};
	int pixelWidth {1};
	int pixelHeight {1};

	DirtyRegion dirty;
	bool wakePending {false};
	bool dispatching {false};
	uint32_t gestureButtons {0}; // pressed in this window and not yet released or cancelled
	DoubleClickDetector doubleClick;
	// Cleared by the destructor, so that a dispatch whose client call destroyed the window stops.
	std::shared_ptr<bool> alive {std::make_shared<bool> (true)};
};

X11ChildWindow::~X11ChildWindow ()
{
	*alive = false;
	if (watching)
		loop.unwatchFileDescriptor (fd);
	if (windowSurface)
	{
		// cairo keeps per-connection state; finish it before the connection goes.
		cairo_device_t* device = cairo_device_reference (cairo_surface_get_device (windowSurface));
		if (backSurface)
			cairo_surface_destroy (backSurface);
		cairo_surface_destroy (windowSurface);
		if (device)
		{
			cairo_device_finish (device);
			cairo_device_destroy (device);
		}
	}
	if (connection)
	{
		if (window && !closed)
			xcb_destroy_window (connection, window);
		if (colormap)
			xcb_free_colormap (connection, colormap);
		xcb_flush (connection);
		xcb_disconnect (connection);
	}
}

bool X11ChildWindow::open (uint32_t parent, int width, int height, double contentScale, std::string* error)
{
	frameWidth = std::max (width, 1);
	frameHeight = std::max (height, 1);
	scale = contentScale > 0. ? contentScale : 1.;
	pixelWidth = toPixels (frameWidth, scale);
	pixelHeight = toPixels (frameHeight, scale);

	connection = xcb_connect (nullptr, nullptr);
	if (xcb_connection_has_error (connection))
	{
		if (error)
			*error = "cannot connect to the X server (DISPLAY is '" +
			         std::string (std::getenv ("DISPLAY") ? std::getenv ("DISPLAY") : "") + "')";
		return false;
	}
	if (!findVisual (parent, error))
		return false;
	parentWindow = parent;
	xembed.init (connection);

	auto atomCookie = xcb_intern_atom (connection, 0, sizeof (kWakeAtomName) - 1, kWakeAtomName);
	XcbPtr<xcb_intern_atom_reply_t> atom (xcb_intern_atom_reply (connection, atomCookie, nullptr));
	if (atom)
		wakeAtom = atom->atom;

	const uint32_t eventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
	                           XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
	                           XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
	                           XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE;
	// No background: the server must not clear what the back buffer is about to cover.
	uint32_t valueMask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK;
	uint32_t values[5] = {XCB_BACK_PIXMAP_NONE, 0, XCB_GRAVITY_NORTH_WEST, eventMask, colormap};
	if (colormap)
		valueMask |= XCB_CW_COLORMAP;

	window = xcb_generate_id (connection);
	auto cookie = xcb_create_window_checked (connection, depth, window, parent, 0, 0,
	                                         static_cast<uint16_t> (pixelWidth), static_cast<uint16_t> (pixelHeight), 0,
	                                         XCB_WINDOW_CLASS_INPUT_OUTPUT, visual->visual_id, valueMask, values);
	// Sent with the creation, before any round trip: an XEmbed embedder reads the property as soon
	// as it learns of the new child.
	xembed.announce (connection, window);
	if (XcbPtr<xcb_generic_error_t> failure {xcb_request_check (connection, cookie)})
	{
		window = 0;
		if (error)
			*error = "cannot create the editor window (X error " + std::to_string (failure->error_code) + ")";
		return false;
	}

	windowSurface = cairo_xcb_surface_create (connection, window, visual, pixelWidth, pixelHeight);
	discardBackBuffer ();
	xcb_map_window (connection, window);
	xcb_flush (connection);

	fd = xcb_get_file_descriptor (connection);
	watching = loop.watchFileDescriptor (fd, [this] () { dispatch (); });
	if (!watching)
	{
		if (error)
			*error = "the host's event loop does not watch the X connection";
		return false;
	}
	return true;
}

// The window takes its parent's visual, so that any parent (also a 32-bit one) accepts it.
bool X11ChildWindow::findVisual (uint32_t parent, std::string* error)
{
	auto geometryCookie = xcb_get_geometry (connection, parent);
	auto attributesCookie = xcb_get_window_attributes (connection, parent);
	XcbPtr<xcb_get_geometry_reply_t> geometry (xcb_get_geometry_reply (connection, geometryCookie, nullptr));
	XcbPtr<xcb_get_window_attributes_reply_t> attributes (
	    xcb_get_window_attributes_reply (connection, attributesCookie, nullptr));
	if (!geometry || !attributes)
	{
		if (error)
		{
			char text[80];
			std::snprintf (text, sizeof (text), "the parent window 0x%x does not exist", parent);
			*error = text;
		}
		return false;
	}

	xcb_screen_t* screen = nullptr;
	for (auto it = xcb_setup_roots_iterator (xcb_get_setup (connection)); it.rem; xcb_screen_next (&it))
		if (it.data->root == geometry->root)
			screen = it.data;
	if (!screen)
	{
		if (error)
			*error = "the parent window's screen is unknown";
		return false;
	}

	auto findByID = [screen] (xcb_visualid_t id, uint8_t* visualDepth) -> xcb_visualtype_t* {
		for (auto d = xcb_screen_allowed_depths_iterator (screen); d.rem; xcb_depth_next (&d))
			for (auto v = xcb_depth_visuals_iterator (d.data); v.rem; xcb_visualtype_next (&v))
				if (v.data->visual_id == id)
				{
					*visualDepth = d.data->depth;
					return v.data;
				}
		return nullptr;
	};
	visual = findByID (attributes->visual, &depth);
	if (!visual || attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
	{
		// An input-only parent has no visual to copy: use the screen's own with a colormap.
		visual = findByID (screen->root_visual, &depth);
		colormap = xcb_generate_id (connection);
		xcb_create_colormap (connection, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, screen->root_visual);
	}
	if (!visual)
	{
		if (error)
			*error = "no usable visual for the editor window";
		return false;
	}
	return true;
}

void X11ChildWindow::discardBackBuffer ()
{
	backValid = false;
	dirty.clear ();
}

void X11ChildWindow::applyPixelSize ()
{
	const int width = toPixels (frameWidth, scale);
	const int height = toPixels (frameHeight, scale);
	if (width == pixelWidth && height == pixelHeight)
	{
		invalidate (0, 0, frameWidth, frameHeight);
		return;
	}
	pixelWidth = width;
	pixelHeight = height;
	const uint32_t values[2] = {static_cast<uint32_t> (width), static_cast<uint32_t> (height)};
	xcb_configure_window (connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
	ownResizes.emplace_back (width, height);
	cairo_xcb_surface_set_size (windowSurface, width, height);
	discardBackBuffer ();
	requestWake ();
}

void X11ChildWindow::invalidate (double x, double y, double width, double height)
{
	const int left = static_cast<int> (std::floor (x * scale));
	const int top = static_cast<int> (std::floor (y * scale));
	const int right = static_cast<int> (std::ceil ((x + width) * scale));
	const int bottom = static_cast<int> (std::ceil ((y + height) * scale));
	dirty.add ({left, top, right - left, bottom - top}, pixelWidth, pixelHeight);
	requestWake ();
}

void X11ChildWindow::setSize (int width, int height)
{
	frameWidth = std::max (width, 1);
	frameHeight = std::max (height, 1);
	applyPixelSize ();
}

void X11ChildWindow::setContentScale (double contentScale)
{
	if (contentScale <= 0. || contentScale == scale)
		return;
	scale = contentScale;
	applyPixelSize ();
}

void X11ChildWindow::flushPaint ()
{
	paintDirty ();
	// One round trip: when it returns, the server has drawn everything sent before it.
	XcbPtr<xcb_get_input_focus_reply_t> reply (
	    xcb_get_input_focus_reply (connection, xcb_get_input_focus (connection), nullptr));
	// Events read while waiting sit in xcb's queue, where the fd cannot announce them.
	wakePending = false;
	requestWake ();
}

// Paint happens at the end of a dispatch; outside one, a message to ourselves starts one.
void X11ChildWindow::requestWake ()
{
	if (wakePending || dispatching || !window)
		return;
	sendClientMessage (connection, window, wakeAtom, {0, 0, 0, 0, 0});
	xcb_flush (connection);
	wakePending = true;
}

void X11ChildWindow::dispatch ()
{
	const auto stillAlive = alive;
	dispatching = true;
	std::optional<xcb_motion_notify_event_t> motion;
	while (XcbPtr<xcb_generic_event_t> event {xcb_poll_for_event (connection)})
	{
		if ((event->response_type & 0x7f) == XCB_MOTION_NOTIFY)
		{
			motion = *reinterpret_cast<const xcb_motion_notify_event_t*> (event.get ());
			continue;
		}
		if (motion)
		{
			onMotion (*motion);
			motion.reset ();
			if (!*stillAlive)
				return;
		}
		handleEvent (*event);
		if (!*stillAlive)
			return;
	}
	if (motion)
	{
		onMotion (*motion);
		if (!*stillAlive)
			return;
	}
	dispatching = false;

	if (xcb_connection_has_error (connection))
	{
		loop.unwatchFileDescriptor (fd);
		watching = false;
		closed = true;
		return;
	}
	if (closed)
		return;
	paintDirty ();
	// Exposed areas may have been copied from the back buffer without a paint.
	cairo_surface_flush (windowSurface);
	xcb_flush (connection);
}

void X11ChildWindow::handleEvent (const xcb_generic_event_t& event)
{
	switch (event.response_type & 0x7f)
	{
		case XCB_EXPOSE:
		{
			const auto& expose = reinterpret_cast<const xcb_expose_event_t&> (event);
			const PixelRect rect {expose.x, expose.y, expose.width, expose.height};
			if (backValid)
				blit (rect); // the back buffer still holds it
			else
				dirty.add (rect, pixelWidth, pixelHeight);
			break;
		}
		case XCB_CLIENT_MESSAGE:
		{
			const auto& message = reinterpret_cast<const xcb_client_message_event_t&> (event);
			if (message.type == wakeAtom)
				wakePending = false;
			else
			{
				const bool hadFocus = xembed.hasFocus ();
				xembed.handle (message);
				if (hadFocus && !xembed.hasFocus ())
					client.platformFocusLost ();
			}
			break;
		}
		case XCB_KEY_PRESS:
		case XCB_KEY_RELEASE:
			onKey (reinterpret_cast<const xcb_key_press_event_t&> (event),
			       (event.response_type & 0x7f) == XCB_KEY_PRESS);
			break;
		case XCB_FOCUS_IN:
		case XCB_FOCUS_OUT:
			onFocus (reinterpret_cast<const xcb_focus_in_event_t&> (event),
			         (event.response_type & 0x7f) == XCB_FOCUS_IN);
			break;
		case XCB_BUTTON_PRESS: onButtonPress (reinterpret_cast<const xcb_button_press_event_t&> (event)); break;
		case XCB_BUTTON_RELEASE: onButtonRelease (reinterpret_cast<const xcb_button_release_event_t&> (event)); break;
		case XCB_LEAVE_NOTIFY: onLeave (reinterpret_cast<const xcb_leave_notify_event_t&> (event)); break;
		case XCB_UNMAP_NOTIFY: cancelGesture (); break;
		case XCB_DESTROY_NOTIFY:
			// The host destroyed its window, and this one with it.
			if (reinterpret_cast<const xcb_destroy_notify_event_t&> (event).window == window)
			{
				cancelGesture ();
				closed = true;
			}
			break;
		case XCB_MAPPING_NOTIFY:
		{
			// Every client hears of a new keyboard layout; keys are read through the new one.
			const auto& mapping = reinterpret_cast<const xcb_mapping_notify_event_t&> (event);
			if (mapping.request == XCB_MAPPING_KEYBOARD)
				keyboard.invalidate ();
			break;
		}
		case XCB_CONFIGURE_NOTIFY:
		{
			const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&> (event);
			if (configure.window != window)
				break;
			if (!ownResizes.empty () && ownResizes.front () == std::pair<int, int> (configure.width, configure.height))
			{
				ownResizes.pop_front ();
				break;
			}
			if (ownResizes.empty () && (configure.width != pixelWidth || configure.height != pixelHeight))
			{
				// Resized by someone else: keep drawing the frame, into the new size.
				pixelWidth = std::max<int> (configure.width, 1);
				pixelHeight = std::max<int> (configure.height, 1);
				cairo_xcb_surface_set_size (windowSurface, pixelWidth, pixelHeight);
				discardBackBuffer ();
			}
			break;
		}
		default: break;
	}
}

PointerEvent X11ChildWindow::pointerAt (int16_t x, int16_t y, uint16_t state) const
{
	PointerEvent result;
	result.x = x / scale;
	result.y = y / scale;
	result.buttons = pointerButtonsOf (state);
	result.modifiers = pointerModifiersOf (state);
	return result;
}

void X11ChildWindow::onButtonPress (const xcb_button_press_event_t& press)
{
	auto event = pointerAt (press.event_x, press.event_y, press.state);
	if (press.detail == kX11WheelUp || press.detail == kX11WheelDown)
	{
		event.wheelDeltaY = press.detail == kX11WheelUp ? 1. : -1.;
		client.platformPointerWheel (event);
		return;
	}
	const uint32_t button = pointerButtonOf (press.detail);
	if (button == 0)
		return; // horizontal wheel and extra buttons
	// The state is the one before the press: add the button that went down.
	event.buttons |= button;
	event.doubleClick = doubleClick.press (press.detail, press.time, press.event_x, press.event_y);
	gestureButtons |= button;
	xembed.requestFocus (connection, press.time);
	client.platformPointerDown (event);
}

// Keys come from the server while the window has the focus, or from an XEmbed embedder, which
// sends them on to its client. A key from the server that the editor does not use goes on to the
// host's window (its shortcuts keep working); one that a host or embedder sent is not sent back.
void X11ChildWindow::onKey (const xcb_key_press_event_t& event, bool press)
{
	const uint32_t keysym = keyboard.keysymOf (connection, event.detail, (event.state & XCB_MOD_MASK_SHIFT) != 0,
	                                           (event.state & XCB_MOD_MASK_2) != 0); // Mod2: Num Lock
	VstKeyCode key;
	if (keyFromKeysym (keysym, event.state, key) && (press ? client.platformKeyDown (key) : client.platformKeyUp (key)))
		return;
	const bool sentByAClient = (event.response_type & 0x80) != 0;
	if (sentByAClient || xembed.isEmbedded ())
		return;
	xcb_key_press_event_t forwarded = event;
	forwarded.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
	forwarded.event = parentWindow;
	forwarded.child = window;
	xcb_send_event (connection, 0, parentWindow, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
	                reinterpret_cast<const char*> (&forwarded));
}

// Focus that follows the pointer (the pointer entering or leaving while the focus is on an ancestor)
// and grabs (a window manager's shortcut) are no real change of focus: only a focus the window had
// and a window elsewhere took counts as lost. The focus going back to a window that holds this one
// (a host that keeps the keyboard and passes keys through the view) is no loss either.
void X11ChildWindow::onFocus (const xcb_focus_in_event_t& event, bool in)
{
	if (event.event != window || event.mode != XCB_NOTIFY_MODE_NORMAL || event.detail == XCB_NOTIFY_DETAIL_POINTER ||
	    event.detail == XCB_NOTIFY_DETAIL_POINTER_ROOT || event.detail == XCB_NOTIFY_DETAIL_NONE)
		return;
	if (in)
		serverFocus = true;
	else if (serverFocus && event.detail != XCB_NOTIFY_DETAIL_INFERIOR)
	{
		serverFocus = false;
		if (event.detail != XCB_NOTIFY_DETAIL_ANCESTOR)
			client.platformFocusLost ();
	}
}

void X11ChildWindow::onButtonRelease (const xcb_button_release_event_t& release)
{
	const uint32_t button = pointerButtonOf (release.detail);
	if (button == 0 || !(gestureButtons & button))
		return; // a wheel step, or the gesture was cancelled
	gestureButtons &= ~button;
	auto event = pointerAt (release.event_x, release.event_y, release.state);
	event.buttons |= button;
	client.platformPointerUp (event);
}

void X11ChildWindow::onMotion (const xcb_motion_notify_event_t& motion)
{
	client.platformPointerMoved (pointerAt (motion.event_x, motion.event_y, motion.state));
}

// Leaving during a drag is normal (the press's implicit grab keeps the events coming) unless the
// grab went: another client took the pointer, or the window (or its parent) was hidden, which
// shows itself only as a normal leave.
void X11ChildWindow::onLeave (const xcb_leave_notify_event_t& leave)
{
	if (!gestureButtons)
		return;
	if (leave.mode != XCB_NOTIFY_MODE_NORMAL || !isViewable ())
		cancelGesture ();
}

bool X11ChildWindow::isViewable () const
{
	XcbPtr<xcb_get_window_attributes_reply_t> attributes (
	    xcb_get_window_attributes_reply (connection, xcb_get_window_attributes (connection, window), nullptr));
	return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void X11ChildWindow::cancelGesture ()
{
	if (!gestureButtons)
		return;
	gestureButtons = 0;
	doubleClick.reset ();
	client.platformPointerCancel ();
}

void X11ChildWindow::paintDirty ()
{
	if (!backValid)
	{
		if (!backSurface || backWidth != pixelWidth || backHeight != pixelHeight)
		{
			if (backSurface)
				cairo_surface_destroy (backSurface);
			backSurface = cairo_surface_create_similar (windowSurface, CAIRO_CONTENT_COLOR, pixelWidth, pixelHeight);
			backWidth = pixelWidth;
			backHeight = pixelHeight;
		}
		dirty.clear ();
		dirty.add ({0, 0, pixelWidth, pixelHeight}, pixelWidth, pixelHeight);
		backValid = true;
	}
	if (dirty.empty ())
		return;

	const auto stillAlive = alive;
	for (const auto& rect : dirty.take ())
	{
		cairo_t* context = cairo_create (backSurface);
		cairo_rectangle (context, rect.x, rect.y, rect.width, rect.height);
		cairo_clip (context);
		cairo_scale (context, scale, scale);
		const double left = rect.x / scale;
		const double top = rect.y / scale;
		Platform::CairoGraphicsContext graphics (context);
		client.platformPaint (graphics, left, top, rect.right () / scale - left, rect.bottom () / scale - top);
		cairo_destroy (context);
		if (!*stillAlive)
			return;
		blit (rect);
	}
	cairo_surface_flush (windowSurface);
	xcb_flush (connection);
}

void X11ChildWindow::blit (const PixelRect& rect)
{
	cairo_surface_flush (backSurface);
	cairo_t* context = cairo_create (windowSurface);
	cairo_set_operator (context, CAIRO_OPERATOR_SOURCE);
	cairo_set_source_surface (context, backSurface, 0, 0);
	cairo_rectangle (context, rect.x, rect.y, rect.width, rect.height);
	cairo_fill (context);
	cairo_destroy (context);
}

} // namespace

std::unique_ptr<IWindow> createX11ChildWindow (uint32_t parentWindow, int width, int height, double contentScale,
                                               IWindowClient& client, IEventLoop& loop, std::string* error)
{
	auto window = std::make_unique<X11ChildWindow> (client, loop);
	if (!window->open (parentWindow, width, height, contentScale, error))
		return nullptr;
	return window;
}

} // namespace Platform
} // namespace VSTGUI
