// The X11 child window on a real X server: created inside a host's window (a plain parent or an
// XEmbed embedder), painting, real input sent through XTEST, keys, a pointer grab taken away,
// content scale, and clean destruction.
#include "fakeinput.h"
#include "platform/platformwindow.h"
#include "realx.h"
#include "recordingwindowclient.h"
#include "serve.h"
#include "xcbreply.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace VSTGUI::Platform;
using QXHost::serveUntil;

// The toolkit's event loop seam on top of the host's poll loop.
class PollEventLoop : public IEventLoop
{
public:
	// Keeps a reference to the host's loop, so the loop must outlive this object; the fixture
	// declares loop before events, and members are destroyed in reverse order.
	explicit PollEventLoop (QXHost::PollLoop& l) : loop (l) {}
	// Hands the descriptor to the poll loop and always reports success; watched counts watches
	// taken minus watches released, so the tests can check that a window gives back each one it
	// took.
	bool watchFileDescriptor (int fd, Callback onReadable) override
	{
		loop.watch (fd, std::move (onReadable));
		++watched;
		return true;
	}
	void unwatchFileDescriptor (int fd) override
	{
		loop.unwatch (fd);
		--watched;
	}
	// Timers pass straight to the poll loop and are not counted in watched.
	TimerId startTimer (uint32_t periodMs, Callback onTick) override { return loop.addTimer (periodMs, onTick); }
	void stopTimer (TimerId id) override { loop.removeTimer (id); }

	QXHost::PollLoop& loop;
	int watched {0};
};

using RecordingClient = QXTest::RecordingWindowClient;

// Each test gets a 300x200 host window, fake input on the host's own connection and a poll loop;
// the child is made on demand by openChild. window is declared last so it is destroyed first,
// while events and loop still exist for it to release its watches.
class X11ChildWindowTest : public testing::Test
{
protected:
	void SetUp () override
	{
		QX_SKIP_WITHOUT_DISPLAY ();
		std::string error;
		// embedding is read here, so a derived fixture has to set it in its constructor, which
		// runs before SetUp.
		host = QXHost::HostWindow::open (300, 200, "x11 child window test", &error, embedding);
		ASSERT_TRUE (host) << error;
		input = std::make_unique<QXHost::FakeInput> (host->connection ());
		ASSERT_TRUE (input->ready ()) << input->error ();
	}

	void TearDown () override
	{
		// input is null when SetUp stopped before making it, and not ready when setting up fake
		// input failed.
		if (input && input->ready ())
		{
			input->button (1, false); // never leave the server's pointer pressed for the next test
			input->sync ();
		}
	}

	// Drives the new window through events, so serving loop is what delivers its X events and
	// paints; returns only after the first paint, so each test starts from a painted window.
	void openChild (int width, int height, double scale = 1.)
	{
		std::string error;
		window = createX11ChildWindow (host->id (), width, height, scale, client, events, &error);
		ASSERT_TRUE (window) << error;
		ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return !client.paints.empty (); }));
	}

	// capture hands back a cairo surface that this method destroys after reading one pixel; on a
	// failed capture it records the failure and returns 0.
	uint32_t pixel (int x, int y)
	{
		std::string error;
		cairo_surface_t* image = host->capture (&error);
		EXPECT_TRUE (image) << error;
		if (!image)
			return 0;
		const uint32_t result = QXTest::pixelAt (image, x, y);
		cairo_surface_destroy (image);
		return result;
	}

	// A plain reparenting host by default; X11XEmbedTest switches it to an XEmbed embedder.
	QXHost::Embedding embedding {QXHost::Embedding::Reparent};
	QXHost::PollLoop loop;
	PollEventLoop events {loop};
	RecordingClient client;
	std::unique_ptr<QXHost::HostWindow> host;
	std::unique_ptr<QXHost::FakeInput> input;
	std::unique_ptr<IWindow> window;
};

TEST_F (X11ChildWindowTest, IsAChildOfTheHostWindowPaintsAndGoesAwayCleanly)
{
	openChild (200, 100);
	EXPECT_EQ (host->mappedChild (), window->nativeHandle ());
	const auto& first = client.paints.front ();
	EXPECT_EQ (first.width, 200.);
	EXPECT_EQ (first.height, 100.);
	EXPECT_EQ (pixel (10, 10), 0xff0000u);   // the child's paint reached the screen
	EXPECT_EQ (pixel (250, 150), 0x202020u); // the host's own background beside it

	window.reset ();
	// Destroying the window must release every watched descriptor.
	EXPECT_EQ (events.watched, 0);
	EXPECT_TRUE (loop.idle ());
	// mappedChild drops to 0 only once the host's loop has seen the child go, so it is served
	// until then.
	EXPECT_TRUE (serveUntil (loop, host.get (), [&] { return host->mappedChild () == 0; }));
}

TEST_F (X11ChildWindowTest, MissingParentIsAnError)
{
	std::string error;
	// The test relies on this id naming no window on the server; the failed creation must also
	// leave no watch behind.
	auto orphan = createX11ChildWindow (0x7ffffff0u, 10, 10, 1., client, events, &error);
	EXPECT_FALSE (orphan);
	EXPECT_NE (error.find ("does not exist"), std::string::npos) << error;
	EXPECT_EQ (events.watched, 0);
}

TEST_F (X11ChildWindowTest, RealClicksArriveWithButtonsModifiersAndDoubleClick)
{
	openChild (200, 100);
	// At scale 1 pixel positions equal frame positions. The two clicks are one pixel apart in
	// quick succession, so the second is a double click, and the Shift of the first does not carry
	// over to it.
	input->click (window->nativeHandle (), 40, 30, 1, QXHost::kFakeShift);
	input->click (window->nativeHandle (), 41, 30);
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.ups.size () == 2; }));

	ASSERT_EQ (client.downs.size (), 2u);
	const auto& first = client.downs[0];
	EXPECT_EQ (first.x, 40.);
	EXPECT_EQ (first.y, 30.);
	EXPECT_EQ (first.buttons, kPointerLeft);
	EXPECT_EQ (first.modifiers, kModShift);
	EXPECT_FALSE (first.doubleClick);
	EXPECT_TRUE (client.downs[1].doubleClick);
	EXPECT_EQ (client.downs[1].modifiers, 0u);
	EXPECT_EQ (client.ups[0].buttons & kPointerLeft, kPointerLeft);
	EXPECT_EQ (client.cancels, 0);
}

TEST_F (X11ChildWindowTest, WheelStepsAreNotPresses)
{
	openChild (200, 100);
	// In the X core protocol buttons 4 and 5 are the wheel's steps up and down; they must arrive
	// as wheel steps of +1 and -1, not as presses.
	input->click (window->nativeHandle (), 20, 20, 4);
	input->click (window->nativeHandle (), 20, 20, 5);
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.wheels.size () == 2; }));
	EXPECT_EQ (client.wheels[0].wheelDeltaY, 1.);
	EXPECT_EQ (client.wheels[1].wheelDeltaY, -1.);
	EXPECT_TRUE (client.downs.empty ());
	EXPECT_TRUE (client.ups.empty ());
}

TEST_F (X11ChildWindowTest, LosingThePointerGrabCancelsTheDragAndSwallowsItsRelease)
{
	openChild (200, 100);
	input->moveTo (window->nativeHandle (), 50, 50);
	input->button (1, true);
	// The press must reach the server before the loop is served for it.
	input->sync ();
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.downs.size () == 1; }));

	// Hiding the host's window ends the press's implicit grab while the button is still down.
	xcb_connection_t* c = host->connection ();
	xcb_unmap_window (c, host->id ());
	xcb_flush (c);
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.cancels == 1; }));

	// The host is mapped again before the release so that the next click lands in the window; the
	// release belongs to the cancelled drag and must produce no up.
	xcb_map_window (c, host->id ());
	xcb_flush (c);
	input->button (1, false);
	input->click (window->nativeHandle (), 60, 50); // the next gesture arrives after the release
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.downs.size () == 2; }));
	// Served for the second click's release as well, so that a stray release of the first gesture
	// would be counted too.
	serveUntil (loop, host.get (), [&] { return !client.ups.empty (); });
	ASSERT_EQ (client.ups.size (), 1u); // only the second click's
	EXPECT_EQ (client.ups[0].x, 60.);
	EXPECT_EQ (client.cancels, 1);
}

TEST_F (X11ChildWindowTest, ContentScaleMultipliesPixelsAndDividesPointerPositions)
{
	// At scale 2 the 100x50 frame is 200x100 pixels, and the click at pixel (60, 40) arrives at
	// frame (30, 20).
	openChild (100, 50, 2.);
	xcb_connection_t* c = host->connection ();
	QXHost::XcbPtr<xcb_get_geometry_reply_t> geometry (
	    xcb_get_geometry_reply (c, xcb_get_geometry (c, window->nativeHandle ()), nullptr));
	ASSERT_TRUE (geometry);
	EXPECT_EQ (geometry->width, 200);
	EXPECT_EQ (geometry->height, 100);
	EXPECT_EQ (client.paints.front ().width, 100.); // frame coordinates

	input->click (window->nativeHandle (), 60, 40);
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.downs.size () == 1; }));
	EXPECT_EQ (client.downs[0].x, 30.);
	EXPECT_EQ (client.downs[0].y, 20.);
}

TEST_F (X11ChildWindowTest, InvalidationAndResizeFromOutsideTheLoopArePaintedByIt)
{
	openChild (200, 100);
	QXHost::serveUntilQuiet (loop, host.get ());
	const size_t before = client.paints.size ();

	// Called from the test, not from a loop callback: the paint has to come from the loop once it
	// is served, with the area in frame coordinates.
	window->invalidate (10, 20, 5, 5);
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.paints.size () > before; }));
	const auto& partial = client.paints.back ();
	EXPECT_EQ (partial.x, 10.);
	EXPECT_EQ (partial.y, 20.);
	EXPECT_EQ (partial.width, 5.);
	EXPECT_EQ (partial.height, 5.);

	window->setSize (120, 80);
	const size_t beforeResize = client.paints.size ();
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.paints.size () > beforeResize; }));
	EXPECT_EQ (client.paints.back ().width, 120.);
	EXPECT_EQ (client.paints.back ().height, 80.);
	EXPECT_EQ (pixel (110, 70), 0xff0000u);
}

// A host resizing the editor several times before its loop runs (a corner dragged fast) costs one
// paint of the whole window at the last size, not one per size.
TEST_F (X11ChildWindowTest, ScalesSetInARowArePaintedOnceAtTheLast)
{
	openChild (200, 100);
	QXHost::serveUntilQuiet (loop, host.get ());
	const size_t before = client.paints.size ();
	// Only the last scale counts: 1.25 turns the 200x100 frame into 250x125 pixels, painted once
	// in full; (240, 120) lies inside that size near its corner.
	for (double scale : {1.5, 0.75, 2., 1.25})
		window->setContentScale (scale);
	QXHost::serveUntilQuiet (loop, host.get ());
	ASSERT_EQ (client.paints.size (), before + 1);
	const auto& paint = client.paints.back ();
	EXPECT_EQ (paint.x, 0.);
	EXPECT_EQ (paint.y, 0.);
	EXPECT_EQ (paint.width, 200.);
	EXPECT_EQ (paint.height, 100.);
	xcb_connection_t* c = host->connection ();
	QXHost::XcbPtr<xcb_get_geometry_reply_t> geometry (
	    xcb_get_geometry_reply (c, xcb_get_geometry (c, window->nativeHandle ()), nullptr));
	ASSERT_TRUE (geometry);
	EXPECT_EQ (geometry->width, 250);
	EXPECT_EQ (geometry->height, 125);
	EXPECT_EQ (pixel (240, 120), 0xff0000u);
}

//------------------------------------------------------------------------------------------------
// Keys

constexpr uint32_t kKeysymUp = 0xff52;
constexpr uint32_t kKeysymA = 0x61;

TEST_F (X11ChildWindowTest, KeysArriveWhileThePointerIsInsideAndUnusedOnesGoOnToTheHost)
{
	openChild (200, 100);
	input->moveTo (window->nativeHandle (), 50, 50);
	input->key (kKeysymUp);
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.keyUps.size () == 1; }));
	// Served until quiet so that a key passed on to the host would already have been counted.
	QXHost::serveUntilQuiet (loop, host.get ());
	EXPECT_EQ (host->keyPresses (), 0) << "a used key stays with the editor";

	input->key (kKeysymUp, QXHost::kFakeShift); // the Shift key itself goes on to the host
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.keyUps.size () == 2; }));
	ASSERT_EQ (client.keyDowns.size (), 2u);
	EXPECT_EQ (client.keyDowns[1].virt, VSTGUI::VKEY_UP);
	EXPECT_EQ (client.keyDowns[1].modifier, VSTGUI::MODIFIER_SHIFT);

	QXHost::serveUntilQuiet (loop, host.get ());
	// Counted afresh because the previous step's Shift key went to the host.
	const int before = host->keyPresses ();
	client.usesKeys = false;
	// With usesKeys false the key is still offered to the editor, which sees its character, and
	// then goes to the host.
	input->key (kKeysymA);
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return host->keyPresses () == before + 1; }));
	EXPECT_EQ (client.keyDowns.back ().character, 'a');
}

// A keyboard layout switch changes the server's keycode-to-keysym table: the window reads keys
// through the new table. A keycode with no keysym gets one that no other key has (Cyrillic zhe), and
// gives it back afterwards (the server is shared with the other tests).
TEST_F (X11ChildWindowTest, KeysAreReadThroughTheNewMappingAfterALayoutChange)
{
	constexpr uint32_t kKeysymZhe = 0x1000436; // U+0436, as a Unicode keysym
	xcb_connection_t* connection = host->connection ();
	const xcb_setup_t* setup = xcb_get_setup (connection);
	// Number of keycodes the server has; with min 8 and max 255 it is 248, which fits in eight
	// bits.
	const uint8_t count = static_cast<uint8_t> (setup->max_keycode - setup->min_keycode + 1);
	QXHost::XcbPtr<xcb_get_keyboard_mapping_reply_t> mapping (xcb_get_keyboard_mapping_reply (
	    connection, xcb_get_keyboard_mapping (connection, setup->min_keycode, count), nullptr));
	ASSERT_TRUE (mapping && mapping->keysyms_per_keycode > 0);
	// The test needs a keysym that no key of the current layout produces.
	ASSERT_EQ (input->keycodeOf (kKeysymZhe), 0) << "the layout has the key already";
	const uint8_t per = mapping->keysyms_per_keycode;
	const xcb_keysym_t* table = xcb_get_keyboard_mapping_keysyms (mapping.get ());
	uint8_t spare = 0;
	// Searches down from the highest keycode for one whose keysyms are all 0; the X protocol keeps
	// min_keycode at 8 or above, so spare == 0 means none was found.
	for (int code = setup->max_keycode; code >= setup->min_keycode && !spare; --code)
	{
		// The table holds per keysyms for each keycode in a row, starting at min_keycode.
		const xcb_keysym_t* syms = table + (code - setup->min_keycode) * per;
		if (std::all_of (syms, syms + per, [] (xcb_keysym_t k) { return k == 0; }))
			spare = static_cast<uint8_t> (code);
	}
	ASSERT_NE (spare, 0) << "no keycode without a keysym";

	openChild (200, 100);
	input->moveTo (window->nativeHandle (), 50, 50);
	// A first key makes the window read the mapping before it changes, so the later key checks
	// that it rereads it after the change.
	input->key (kKeysymA); // reads the table as it is
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.keyUps.size () == 1; }));

	auto remap = [&] (xcb_keysym_t keysym) {
		std::vector<xcb_keysym_t> syms (per, 0);
		syms[0] = keysym;
		// Rewrites one keycode, spare, with the keysym in the first column and the others cleared.
		xcb_change_keyboard_mapping (connection, 1, spare, per, syms.data ());
		xcb_flush (connection);
	};
	remap (kKeysymZhe);
	QXHost::serveUntilQuiet (loop, host.get ());
	// Confirms the server applied the new mapping before the key is sent.
	ASSERT_EQ (input->keycodeOf (kKeysymZhe), spare);
	input->key (kKeysymZhe);
	// Kept in a variable instead of asserted at once, so that remap (0) always restores the shared
	// server's table before any assertion can end the test.
	const bool arrived = serveUntil (loop, host.get (), [&] { return client.keyUps.size () == 2; });
	remap (0);
	QXHost::serveUntilQuiet (loop, host.get ());
	ASSERT_TRUE (arrived) << "the key was not read through the new mapping";
	EXPECT_EQ (client.keyDowns.back ().character, 0x436);
}

class X11XEmbedTest : public X11ChildWindowTest
{
protected:
	// Sets the embedding before SetUp opens the host.
	X11XEmbedTest () { embedding = QXHost::Embedding::XEmbed; }
	QXHost::XEmbedEmbedder& embedder () { return *host->embedder (); }
};

TEST_F (X11XEmbedTest, AnEmbedderFindsTheClientInfoMapsItAndPassesItsKeys)
{
	openChild (200, 100);
	EXPECT_EQ (embedder ().error (), "");
	EXPECT_EQ (embedder ().client (), window->nativeHandle ());
	EXPECT_EQ (embedder ().clientVersion (), 0u);
	EXPECT_EQ (embedder ().clientFlags () & 1u, 1u) << "asks to be mapped";
	EXPECT_EQ (host->mappedChild (), window->nativeHandle ());
	EXPECT_EQ (pixel (10, 10), 0xff0000u);

	// Keys the embedder receives are sent on to the client, which takes them as its own.
	const uint8_t up = input->keycodeOf (kKeysymUp);
	ASSERT_NE (up, 0);
	// The embedder sends the key press and release with Shift held to the client window.
	embedder ().sendKey (up, XCB_MOD_MASK_SHIFT, true);
	embedder ().sendKey (up, XCB_MOD_MASK_SHIFT, false);
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.keyUps.size () == 1; }));
	EXPECT_EQ (client.keyDowns.at (0).virt, VSTGUI::VKEY_UP);
	EXPECT_EQ (client.keyDowns.at (0).modifier, VSTGUI::MODIFIER_SHIFT);

	// What the client does not use is not sent back to an embedder, which had it first.
	client.usesKeys = false;
	embedder ().sendKey (input->keycodeOf (kKeysymA), 0, true);
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.keyDowns.size () == 2; }));
	// Served until quiet so that a key sent back to the embedder would have been counted.
	QXHost::serveUntilQuiet (loop, host.get ());
	EXPECT_EQ (host->keyPresses (), 0);
}

TEST_F (X11XEmbedTest, APressAsksTheEmbedderForTheFocusOnlyWhenTheClientLacksIt)
{
	openChild (200, 100);
	input->click (window->nativeHandle (), 40, 30);
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return client.ups.size () == 1; }));
	QXHost::serveUntilQuiet (loop, host.get ());
	EXPECT_EQ (embedder ().focusRequests (), 0) << "the embedder gave the focus when it embedded";

	// Takes the focus from the client, so the next press has to ask the embedder for it.
	embedder ().focusOut ();
	QXHost::serveUntilQuiet (loop, host.get ());
	input->click (window->nativeHandle (), 40, 30);
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return embedder ().focusRequests () == 1; }));
	EXPECT_EQ (client.downs.size (), 2u);
}

TEST_F (X11XEmbedTest, AWindowWithoutTheInfoIsNotEmbedded)
{
	// A bare child window, as a client that does not speak the protocol would make.
	xcb_connection_t* c = host->connection ();
	const xcb_window_t bare = xcb_generate_id (c);
	// A 10x10 child with no XEmbed info; the embedder must report an error and take no client.
	xcb_create_window (c, XCB_COPY_FROM_PARENT, bare, host->id (), 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
	                   XCB_COPY_FROM_PARENT, 0, nullptr);
	xcb_flush (c);
	ASSERT_TRUE (serveUntil (loop, host.get (), [&] { return !embedder ().error ().empty (); }));
	EXPECT_EQ (embedder ().client (), 0u);
	// Destroyed so the host keeps no stray child.
	xcb_destroy_window (c, bare);
	xcb_flush (c);
}

} // namespace
