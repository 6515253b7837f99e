// The Win32 child window in a real window system (Wine in Xvfb here): created inside a host's
// top-level window, painting, real input sent through SendInput, the mouse capture taken away,
// keys and where unused ones go, content scale, and clean destruction.
#include "fakeinput.h"
#include "hostwindow.h"
#include "recordingwindowclient.h"
#include "serve.h"
#include "win32testsupport.h"
#include "win32windowclass.h"

#include "platform/platformwindow.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace VSTGUI::Platform;
using QXHost::serveUntil;
using QXHost::serveUntilQuiet;
using VSTGUI::CColor;
using VSTGUI::CPoint;
using VSTGUI::CRect;

//------------------------------------------------------------------------------------------------
// GDI stands in for the Direct2D paint function (paintIntoDC) that the editor passes, so that these
// tests check the window alone. It fills rectangles and ignores everything else.
class GdiFillContext : public IGraphicsContext
{
public:
	GdiFillContext (HDC deviceContext, double contentScale) : dc (deviceContext), scale (contentScale) {}

	void save () override {}
	void restore () override {}
	void clipRect (const CRect&) override {}
	void translate (double, double) override {}
	void fillRoundRect (const CRect& rect, double, const CColor& color) override
	{
		const RECT pixels {
		    static_cast<LONG> (std::floor (rect.left * scale)), static_cast<LONG> (std::floor (rect.top * scale)),
		    static_cast<LONG> (std::ceil (rect.right * scale)), static_cast<LONG> (std::ceil (rect.bottom * scale))};
		HBRUSH brush = CreateSolidBrush (RGB (color.red, color.green, color.blue));
		FillRect (dc, &pixels, brush);
		DeleteObject (brush);
	}
	void strokeRoundRect (const CRect&, double, const CColor&, double) override {}
	void fillEllipse (const CRect&, const CColor&) override {}
	void strokeEllipse (const CRect&, const CColor&, double) override {}
	void strokePolyline (const std::vector<CPoint>&, const CColor&, double) override {}
	void fillRoundRectGradient (const CRect&, double, const CColor&, const CColor&) override {}
	void drawBitmap (const IBitmap&, const CRect&, const CPoint&, float) override {}
	FontMetrics getFontMetrics (const FontSpec&) override { return {}; }
	double getTextWidth (const std::string&, const FontSpec&) override { return 0.; }
	void drawText (const std::string&, const CPoint&, const FontSpec&, const CColor&, bool) override {}

private:
	HDC dc;
	double scale;
};

Win32PaintResult paintWithGdi (HDC dc, const RECT&, double scale, const std::function<void (IGraphicsContext&)>& draw,
                               std::string*)
{
	GdiFillContext context (dc, scale);
	draw (context);
	return Win32PaintResult::painted;
}
//------------------------------------------------------------------------------------------------

using Painted = QXTest::PaintedArea;
using RecordingClient = QXTest::RecordingWindowClient;

constexpr uint32_t kRed = 0xff0000u;
constexpr uint32_t kHostBackground = 0x202020u;

// Holds the keyboard state's modifiers for keys posted while it lives (posted keys carry none).
class HeldModifiers
{
public:
	explicit HeldModifiers (uint32_t fakeModifiers)
	{
		GetKeyboardState (saved);
		BYTE state[256];
		GetKeyboardState (state);
		const std::pair<uint32_t, int> keys[] = {
		    {QXHost::kFakeShift, VK_SHIFT}, {QXHost::kFakeAlt, VK_MENU}, {QXHost::kFakeControl, VK_CONTROL}};
		for (const auto& key : keys)
			state[key.second] = (fakeModifiers & key.first) ? 0x80 : 0;
		SetKeyboardState (state);
	}
	~HeldModifiers () { SetKeyboardState (saved); }

private:
	BYTE saved[256];
};

class Win32ChildWindowTest : public testing::Test
{
protected:
	void SetUp () override
	{
		QX_SKIP_WITHOUT_WINDOW_SYSTEM ();
		std::string error;
		host = QXHost::HostWindow::open (300, 200, "win32 child window test", &error);
		ASSERT_TRUE (host) << error;
		serveUntilQuiet ();
	}

	void TearDown () override
	{
		if (host)
		{
			input.button (1, false); // never leave the pointer pressed for the next test
			serveUntilQuiet ();
		}
		window.reset ();
	}

	void openChild (int width, int height, double scale = 1., Win32PaintFunction paint = paintWithGdi)
	{
		window.reset ();
		std::string error;
		window = createWin32ChildWindow (host->id (), width, height, scale, client, std::move (paint), &error);
		ASSERT_TRUE (window) << error;
		ASSERT_TRUE (serveUntil ([&] { return !client.paints.empty (); }));
	}

	// Moves the pointer to a point of the editor's window and holds the left button down there.
	void pressLeftAt (int x, int y)
	{
		const size_t before = client.downs.size ();
		input.moveTo (child (), x, y);
		input.button (1, true);
		ASSERT_TRUE (serveUntil ([&] { return client.downs.size () > before; }));
	}

	HWND child () const { return static_cast<HWND> (win32WindowOf (window->nativeHandle ())); }

	SIZE clientSize (HWND hwnd) const
	{
		RECT rect {};
		GetClientRect (hwnd, &rect);
		return {rect.right - rect.left, rect.bottom - rect.top};
	}

	uint32_t pixel (int x, int y)
	{
		// Wine copies what a window drew to the screen from its message loop.
		serveUntilQuiet ();
		std::string error;
		const auto image = host->capture (&error);
		EXPECT_TRUE (image) << error;
		return image ? image->pixel (x, y) : 0;
	}

	// Posts a key press and release to the editor's window with the modifiers held, as the
	// system's keyboard would send them, and serves the loop until it has handled both.
	void postKey (WPARAM virtualKey, uint32_t modifiers = 0)
	{
		const bool alt = (modifiers & QXHost::kFakeAlt) != 0;
		HeldModifiers held (modifiers);
		PostMessageW (child (), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, alt ? (1 << 29) | 1 : 1);
		PostMessageW (child (), alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey,
		              (alt ? 1 << 29 : 0) | (1u << 30) | (1u << 31) | 1);
		serveUntilQuiet ();
	}

	RecordingClient client;
	std::unique_ptr<QXHost::HostWindow> host;
	QXHost::FakeInput input;
	std::unique_ptr<IWindow> window;
};

// Holds the window open for a while when QX_WIN32_HOLD_MS is set, to take a screenshot of it.
void holdForScreenshot ()
{
	if (const char* hold = std::getenv ("QX_WIN32_HOLD_MS"))
		QXHost::serveFor (std::atoi (hold));
}

TEST_F (Win32ChildWindowTest, IsAChildOfTheHostAtThePixelSizeOfItsScaleAndGoesAwayCleanly)
{
	struct Case
	{
		double scale;
		int width, height;   // frame coordinates
		LONG pixelW, pixelH; // on screen
	};
	const Case cases[] = {{1., 200, 100, 200, 100}, {2., 100, 50, 200, 100}, {1.5, 120, 60, 180, 90}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (testing::Message () << "scale " << c.scale);
		client = RecordingClient ();
		openChild (c.width, c.height, c.scale);
		EXPECT_EQ (GetParent (child ()), host->id ());
		EXPECT_EQ (host->mappedChild (), child ());
		const SIZE size = clientSize (child ());
		EXPECT_EQ (size.cx, c.pixelW);
		EXPECT_EQ (size.cy, c.pixelH);
		const Painted& first = client.paints.front ();
		EXPECT_EQ (first.x, 0.);
		EXPECT_EQ (first.y, 0.);
		EXPECT_DOUBLE_EQ (first.width, c.width);
		EXPECT_DOUBLE_EQ (first.height, c.height);
		EXPECT_EQ (pixel (10, 10), kRed);                                // the child's paint reached the screen
		EXPECT_EQ (pixel (c.pixelW - 1, c.pixelH - 1), kRed);            // all of it
		EXPECT_EQ (pixel (c.pixelW + 5, c.pixelH + 5), kHostBackground); // the host's own beside it
		holdForScreenshot ();

		window.reset ();
		serveUntilQuiet ();
		EXPECT_EQ (host->mappedChild (), nullptr);
		EXPECT_EQ (pixel (10, 10), kHostBackground);
	}
}

TEST_F (Win32ChildWindowTest, MissingParentIsAnError)
{
	std::string error;
	const auto noParent = createWin32ChildWindow (nullptr, 10, 10, 1., client, paintWithGdi, &error);
	EXPECT_FALSE (noParent);
	EXPECT_NE (error.find ("does not exist"), std::string::npos) << error;

	error.clear ();
	const auto noPaint = createWin32ChildWindow (host->id (), 10, 10, 1., client, nullptr, &error);
	EXPECT_FALSE (noPaint);
	EXPECT_FALSE (error.empty ());
	EXPECT_EQ (host->mappedChild (), nullptr);
}

TEST_F (Win32ChildWindowTest, InvalidationPaintsTheAreaInFrameCoordinates)
{
	struct Case
	{
		double scale;
		Painted invalid;
		Painted expected; // the pixels covering the area (rounded outwards), in frame coordinates
	};
	const Case cases[] = {
	    {1., {10, 20, 5, 5}, {10, 20, 5, 5}},
	    {2., {10, 20, 5, 5}, {10, 20, 5, 5}},
	    {2., {10.2, 20.4, 5, 5}, {10, 20, 5.5, 5.5}},
	    {1.5, {10, 20, 5, 5}, {10, 20, 23 / 1.5 - 10, 38 / 1.5 - 20}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (testing::Message () << "scale " << c.scale << " x " << c.invalid.x);
		client = RecordingClient ();
		openChild (100, 80, c.scale);
		serveUntilQuiet ();
		const size_t before = client.paints.size ();

		window->invalidate (c.invalid.x, c.invalid.y, c.invalid.width, c.invalid.height);
		ASSERT_TRUE (serveUntil ([&] { return client.paints.size () > before; }));
		const Painted& area = client.paints.back ();
		EXPECT_DOUBLE_EQ (area.x, c.expected.x);
		EXPECT_DOUBLE_EQ (area.y, c.expected.y);
		EXPECT_DOUBLE_EQ (area.width, c.expected.width);
		EXPECT_DOUBLE_EQ (area.height, c.expected.height);
		serveUntilQuiet ();
		EXPECT_EQ (client.paints.size (), before + 1) << "one invalidation, one paint";
	}
}

TEST_F (Win32ChildWindowTest, FlushPaintPaintsWhatIsInvalidAtOnce)
{
	openChild (100, 80);
	serveUntilQuiet ();
	const size_t before = client.paints.size ();
	window->invalidate (1, 2, 3, 4);
	window->invalidate (50, 60, 10, 10);
	window->flushPaint ();
	ASSERT_EQ (client.paints.size (), before + 1);
	const Painted& area = client.paints.back ();
	EXPECT_LE (area.x, 1.);
	EXPECT_LE (area.y, 2.);
	EXPECT_GE (area.x + area.width, 60.);
	EXPECT_GE (area.y + area.height, 70.);
	window->flushPaint ();
	EXPECT_EQ (client.paints.size (), before + 1) << "nothing left to paint";
}

TEST_F (Win32ChildWindowTest, ResizeAndRescaleSetThePixelSizeAndPaintEverything)
{
	openChild (100, 50);
	serveUntilQuiet ();

	window->setSize (120, 80);
	SIZE size = clientSize (child ());
	EXPECT_EQ (size.cx, 120);
	EXPECT_EQ (size.cy, 80);
	size_t before = client.paints.size ();
	ASSERT_TRUE (serveUntil ([&] { return client.paints.size () > before; }));
	EXPECT_EQ (client.paints.back ().width, 120.);
	EXPECT_EQ (client.paints.back ().height, 80.);
	EXPECT_EQ (pixel (119, 79), kRed);

	window->setContentScale (2.);
	size = clientSize (child ());
	EXPECT_EQ (size.cx, 240);
	EXPECT_EQ (size.cy, 160);
	before = client.paints.size ();
	ASSERT_TRUE (serveUntil ([&] { return client.paints.size () > before; }));
	EXPECT_EQ (client.paints.back ().width, 120.);
	EXPECT_EQ (client.paints.back ().height, 80.);
	EXPECT_EQ (pixel (239, 159), kRed);
}

// The window reports its DPI as its platform scale, when it opens and when Windows says that the
// parent's DPI changed, and leaves applying it to its owner.
TEST_F (Win32ChildWindowTest, ReportsItsDpiAsThePlatformScaleAndFollowsItsParentsChanges)
{
	unsigned dpi = 144;
	std::vector<double> reported;
	std::string error;
	window =
	    createWin32ChildWindow (host->id (), 100, 50, 1., client, paintWithGdi, &error, [&] (HWND) { return dpi; });
	ASSERT_TRUE (window) << error;
	EXPECT_EQ (window->platformScale (), 1.5);
	window->setPlatformScaleListener ([&] (double scale) { reported.push_back (scale); });

	SendMessageW (child (), WM_DPICHANGED_AFTERPARENT, 0, 0); // the same DPI: nothing to report
	EXPECT_TRUE (reported.empty ());
	for (const unsigned next : {192u, 96u})
	{
		dpi = next;
		SendMessageW (child (), WM_DPICHANGED_AFTERPARENT, 0, 0);
		EXPECT_EQ (window->platformScale (), next / 96.);
	}
	EXPECT_EQ (reported, (std::vector<double> {2., 1.}));
	const SIZE size = clientSize (child ());
	EXPECT_EQ (size.cx, 100);
	EXPECT_EQ (size.cy, 50);

	// Without a DPI function it is Windows' DPI of the window (here that of the whole display).
	openChild (100, 50);
	HDC dc = GetDC (child ());
	EXPECT_EQ (window->platformScale (), GetDeviceCaps (dc, LOGPIXELSX) / 96.);
	ReleaseDC (child (), dc);
}

//------------------------------------------------------------------------------------------------
// The pointer

TEST_F (Win32ChildWindowTest, RealClicksArriveInFrameCoordinatesWithModifiersAndDoubleClick)
{
	for (const double scale : {1., 2.})
	{
		SCOPED_TRACE (testing::Message () << "scale " << scale);
		client = RecordingClient ();
		openChild (100, 80, scale);
		input.click (child (), 40, 30);
		input.click (child (), 41, 30);
		// Key presses between clicks keep Wine from pairing them: the modifier goes last.
		input.click (child (), 70, 50, 1, QXHost::kFakeShift);
		ASSERT_TRUE (serveUntil ([&] { return client.ups.size () == 3; })) << input.error ();

		ASSERT_EQ (client.downs.size (), 3u);
		const PointerEvent& first = client.downs[0];
		EXPECT_EQ (first.x, 40. / scale);
		EXPECT_EQ (first.y, 30. / scale);
		EXPECT_EQ (first.buttons, kPointerLeft);
		EXPECT_EQ (first.modifiers, 0u);
		EXPECT_FALSE (first.doubleClick);
		EXPECT_TRUE (client.downs[1].doubleClick);
		EXPECT_EQ (client.downs[1].x, 41. / scale);
		EXPECT_EQ (client.ups[1].buttons & kPointerLeft, kPointerLeft);
		EXPECT_EQ (client.ups[1].x, 41. / scale);
		EXPECT_EQ (client.downs[2].x, 70. / scale);
		EXPECT_EQ (client.downs[2].y, 50. / scale);
		EXPECT_EQ (client.downs[2].modifiers, kModShift);
		EXPECT_FALSE (client.downs[2].doubleClick);
		EXPECT_EQ (client.cancels, 0);
		EXPECT_EQ (GetCapture (), nullptr);
		EXPECT_EQ (GetFocus (), child ()) << "a press takes the keyboard focus";
	}
}

TEST_F (Win32ChildWindowTest, ADragKeepsTheCaptureOutsideTheWindowAndEndsInARelease)
{
	openChild (100, 80, 2.);
	ASSERT_NO_FATAL_FAILURE (pressLeftAt (50, 50));
	EXPECT_EQ (GetCapture (), child ());

	input.moveTo (child (), 260, -20); // beside the editor, above the host's client area
	ASSERT_TRUE (serveUntil ([&] { return !client.moves.empty () && client.moves.back ().x == 130.; }));
	EXPECT_EQ (client.moves.back ().y, -10.);
	EXPECT_EQ (client.moves.back ().buttons, kPointerLeft);

	input.button (1, false);
	ASSERT_TRUE (serveUntil ([&] { return client.ups.size () == 1; }));
	EXPECT_EQ (client.ups[0].x, 130.);
	EXPECT_EQ (client.ups[0].y, -10.);
	EXPECT_EQ (client.cancels, 0);
	EXPECT_EQ (GetCapture (), nullptr);
}

TEST_F (Win32ChildWindowTest, ReleasingOneOfTwoButtonsKeepsTheGestureAndItsCapture)
{
	openChild (200, 100);
	input.moveTo (child (), 50, 50);
	input.button (1, true);
	input.button (3, true);
	input.button (3, false);
	ASSERT_TRUE (serveUntil ([&] { return client.ups.size () == 1; }));
	EXPECT_EQ (client.ups[0].buttons & kPointerRight, kPointerRight);
	EXPECT_EQ (GetCapture (), child ());

	input.moveTo (child (), 250, 150); // outside: the left button's drag goes on
	ASSERT_TRUE (serveUntil ([&] { return !client.moves.empty () && client.moves.back ().x == 250.; }));
	input.button (1, false);
	ASSERT_TRUE (serveUntil ([&] { return client.ups.size () == 2; }));
	EXPECT_EQ (client.ups[1].buttons & kPointerLeft, kPointerLeft);
	EXPECT_EQ (client.cancels, 0);
	EXPECT_EQ (GetCapture (), nullptr);
}

TEST_F (Win32ChildWindowTest, LosingTheCaptureCancelsTheGestureOnceAndSwallowsItsRelease)
{
	struct Case
	{
		const char* name;
		std::function<void (HWND host, HWND child)> takeAway;
	};
	const Case cases[] = {
	    {"another window captures", [] (HWND hostWindow, HWND) { SetCapture (hostWindow); }},
	    {"released from outside", [] (HWND, HWND) { ReleaseCapture (); }},
	    {"the mode is cancelled", [] (HWND, HWND editor) { SendMessageW (editor, WM_CANCELMODE, 0, 0); }},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.name);
		client = RecordingClient ();
		openChild (200, 100);
		ASSERT_NO_FATAL_FAILURE (pressLeftAt (50, 50));

		c.takeAway (host->id (), child ());
		serveUntilQuiet ();
		EXPECT_EQ (client.cancels, 1);

		input.button (1, false);
		serveUntilQuiet ();
		ReleaseCapture ();
		serveUntilQuiet ();
		EXPECT_TRUE (client.ups.empty ()) << "the cancelled gesture has no release";
		EXPECT_EQ (client.cancels, 1);

		input.click (child (), 60, 50); // the next gesture is a normal one
		ASSERT_TRUE (serveUntil ([&] { return client.ups.size () == 1; }));
		EXPECT_EQ (client.ups[0].x, 60.);
		EXPECT_EQ (client.cancels, 1);
		window.reset ();
		serveUntilQuiet ();
	}
}

TEST_F (Win32ChildWindowTest, TheHostDestroyingTheWindowCancelsAnOpenGesture)
{
	openChild (200, 100);
	ASSERT_NO_FATAL_FAILURE (pressLeftAt (50, 50));

	DestroyWindow (child ());
	EXPECT_EQ (client.cancels, 1);
	EXPECT_EQ (window->nativeHandle (), 0u);
	// What the frame may still ask of its window until it lets go of it.
	window->invalidate (0, 0, 10, 10);
	window->setSize (50, 50);
	window->flushPaint ();
	window.reset ();
	input.button (1, false);
	serveUntilQuiet ();
	EXPECT_TRUE (client.ups.empty ());
}

TEST_F (Win32ChildWindowTest, DestroyingTheWindowCallsItsClientNoMore)
{
	// The frame ends its own gesture before it lets go of the window.
	openChild (200, 100);
	ASSERT_NO_FATAL_FAILURE (pressLeftAt (50, 50));
	SetFocus (child ());
	window.reset ();
	input.button (1, false);
	serveUntilQuiet ();
	EXPECT_EQ (client.cancels, 0);
	EXPECT_TRUE (client.ups.empty ());
	EXPECT_EQ (GetCapture (), nullptr);
}

TEST_F (Win32ChildWindowTest, TheClientMayDestroyTheWindowFromItsOwnEvent)
{
	openChild (200, 100);
	client.onUp = [this] { window.reset (); };
	input.click (child (), 20, 20);
	ASSERT_TRUE (serveUntil ([&] { return client.ups.size () == 1; }));
	serveUntilQuiet ();
	EXPECT_FALSE (window);
	EXPECT_EQ (host->mappedChild (), nullptr);
	EXPECT_EQ (GetCapture (), nullptr);
}

TEST_F (Win32ChildWindowTest, WheelStepsArePositiveAwayFromTheUserAndNotPresses)
{
	openChild (100, 80, 2.);
	SetFocus (child ()); // the wheel goes to the focus window, as a host gives the editor
	input.moveTo (child (), 60, 40);
	input.wheel (1);
	input.wheel (-2);
	ASSERT_TRUE (serveUntil ([&] { return client.wheels.size () == 2; }));
	EXPECT_EQ (client.wheels[0].wheelDeltaY, 1.);
	EXPECT_EQ (client.wheels[1].wheelDeltaY, -2.);
	EXPECT_EQ (client.wheels[0].x, 30.);
	EXPECT_EQ (client.wheels[0].y, 20.);
	EXPECT_TRUE (client.downs.empty ());
	EXPECT_TRUE (client.ups.empty ());
}

//------------------------------------------------------------------------------------------------
// Keys

TEST_F (Win32ChildWindowTest, KeysArriveAsToolkitKeysWithTheirModifiers)
{
	struct Case
	{
		WPARAM virtualKey;
		uint32_t held;
		uint8_t virt;
		uint8_t modifier;
	};
	const Case cases[] = {
	    {VK_UP, QXHost::kFakeShift, VSTGUI::VKEY_UP, VSTGUI::MODIFIER_SHIFT},
	    {VK_ESCAPE, 0, VSTGUI::VKEY_ESCAPE, 0},
	    {VK_DOWN, QXHost::kFakeControl, VSTGUI::VKEY_DOWN, VSTGUI::MODIFIER_COMMAND},
	    {VK_LEFT, QXHost::kFakeAlt, VSTGUI::VKEY_LEFT, VSTGUI::MODIFIER_ALTERNATE},
	    {VK_RIGHT, QXHost::kFakeShift | QXHost::kFakeControl, VSTGUI::VKEY_RIGHT,
	     VSTGUI::MODIFIER_SHIFT | VSTGUI::MODIFIER_COMMAND},
	    {VK_RETURN, 0, VSTGUI::VKEY_RETURN, 0},
	    {VK_TAB, QXHost::kFakeShift, VSTGUI::VKEY_TAB, VSTGUI::MODIFIER_SHIFT},
	    {VK_BACK, 0, VSTGUI::VKEY_BACK, 0},
	};
	openChild (200, 100);
	for (const Case& c : cases)
	{
		SCOPED_TRACE (testing::Message () << "virtual key " << c.virtualKey);
		client.keyDowns.clear ();
		client.keyUps.clear ();
		postKey (c.virtualKey, c.held);
		ASSERT_EQ (client.keyDowns.size (), 1u);
		ASSERT_EQ (client.keyUps.size (), 1u);
		EXPECT_EQ (client.keyDowns[0].virt, c.virt);
		EXPECT_EQ (client.keyDowns[0].modifier, c.modifier);
		EXPECT_EQ (client.keyDowns[0].character, 0);
		EXPECT_EQ (client.keyUps[0].virt, c.virt);
	}
	EXPECT_EQ (host->keyPresses (), 0) << "used keys stay with the editor";
	EXPECT_EQ (SendMessageW (child (), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F (Win32ChildWindowTest, CharactersArriveAsKeyPresses)
{
	openChild (200, 100);
	PostMessageW (child (), WM_CHAR, L'a', 1);
	PostMessageW (child (), WM_CHAR, 0xd83c, 1); // U+1F3B5 in two halves
	PostMessageW (child (), WM_CHAR, 0xdfb5, 1);
	PostMessageW (child (), WM_CHAR, 0x01, 1); // Control+A: no character
	serveUntilQuiet ();
	ASSERT_EQ (client.keyDowns.size (), 2u);
	EXPECT_EQ (client.keyDowns[0].character, 'a');
	EXPECT_EQ (client.keyDowns[0].virt, VSTGUI::VKEY_NONE);
	EXPECT_EQ (client.keyDowns[1].character, 0x1f3b5);
}

TEST_F (Win32ChildWindowTest, KeysTheEditorDoesNotUseGoOnToTheHost)
{
	openChild (200, 100);
	client.usesKeys = false;
	postKey (VK_UP);
	EXPECT_EQ (client.keyDowns.size (), 1u);
	EXPECT_EQ (host->keyPresses (), 1);

	// A key with no virtual key of the toolkit's is the host's at once; its character (which the
	// message loop makes of it) is offered to the editor, and then goes to the host too.
	postKey ('A');
	EXPECT_EQ (host->keyPresses (), 2);
	ASSERT_EQ (client.keyDowns.size (), 2u);
	EXPECT_EQ (client.keyDowns[1].character, 'a');

	postKey (VK_F4, QXHost::kFakeAlt); // the host's shortcuts keep working
	EXPECT_EQ (host->keyPresses (), 3);
	EXPECT_TRUE (host->closeRequested ());
}

TEST_F (Win32ChildWindowTest, AHostThatSendsKeysBackDoesNotMakeThemGoRound)
{
	openChild (200, 100);
	client.usesKeys = false;
	// Some hosts hand the keys that reach them to the window with the focus.
	static HWND editor = nullptr;
	static WNDPROC hostProcedure = nullptr;
	static int returned = 0;
	editor = child ();
	returned = 0;
	hostProcedure = reinterpret_cast<WNDPROC> (SetWindowLongPtrW (
	    host->id (), GWLP_WNDPROC, reinterpret_cast<LONG_PTR> (+[] (HWND hwnd, UINT message, WPARAM w, LPARAM l) {
		    if (message == WM_KEYDOWN)
		    {
			    ++returned;
			    SendMessageW (editor, message, w, l);
		    }
		    return CallWindowProcW (hostProcedure, hwnd, message, w, l);
	    })));

	postKey (VK_UP);
	EXPECT_EQ (client.keyDowns.size (), 1u);
	EXPECT_EQ (returned, 1);
	EXPECT_EQ (host->keyPresses (), 1);
	SetWindowLongPtrW (host->id (), GWLP_WNDPROC, reinterpret_cast<LONG_PTR> (hostProcedure));
}

TEST_F (Win32ChildWindowTest, RealKeysReachTheEditorOnceAPressGaveItTheFocus)
{
	openChild (200, 100);
	input.click (child (), 20, 20);
	ASSERT_TRUE (serveUntil ([&] { return client.ups.size () == 1; }));
	input.key (VK_UP, QXHost::kFakeShift);
	ASSERT_TRUE (serveUntil ([&] { return client.keyUps.size () == 1; })) << input.error ();
	ASSERT_EQ (client.keyDowns.size (), 1u);
	EXPECT_EQ (client.keyDowns[0].virt, VSTGUI::VKEY_UP);
	EXPECT_EQ (client.keyDowns[0].modifier, VSTGUI::MODIFIER_SHIFT);
	serveUntilQuiet ();
	EXPECT_EQ (host->keyPresses (), 1) << "the Shift key itself is the host's";
}

//------------------------------------------------------------------------------------------------
// Resources

// Counts the windows of a class: children of the host, and hidden message-only ones.
int windowsOfTheClass (HWND hostWindow, const std::wstring& className)
{
	int count = 0;
	for (HWND parent : {hostWindow, HWND_MESSAGE})
		for (HWND found = FindWindowExW (parent, nullptr, className.c_str (), nullptr); found;
		     found = FindWindowExW (parent, found, className.c_str (), nullptr))
			++count;
	return count;
}

bool classRegistered (const std::wstring& name)
{
	WNDCLASSEXW info {};
	info.cbSize = sizeof (info);
	return GetClassInfoExW (Win32::moduleInstance (), name.c_str (), &info) != 0;
}

TEST_F (Win32ChildWindowTest, OpeningAndClosingWindowsLeavesNothingBehind)
{
	std::wstring className;
	auto openPaintAndClose = [&] {
		client = RecordingClient ();
		openChild (200, 100, 2.);
		className = Win32::windowClassName ();
		window->invalidate (10, 10, 20, 20);
		window->flushPaint ();
		input.click (child (), 30, 30);
		serveUntilQuiet ();
		window.reset ();
	};
	openPaintAndClose (); // what the first window sets up for all (the class, the system's caches)
	serveUntilQuiet ();
	// Wine has no count of these (0, ERROR_CALL_NOT_IMPLEMENTED): there only the windows count.
	const HANDLE process = GetCurrentProcess ();
	const DWORD gdiObjects = GetGuiResources (process, GR_GDIOBJECTS);
	const DWORD userObjects = GetGuiResources (process, GR_USEROBJECTS);
	for (int round = 0; round < 25; ++round)
		openPaintAndClose ();
	serveUntilQuiet ();
	EXPECT_EQ (GetGuiResources (process, GR_GDIOBJECTS), gdiObjects);
	EXPECT_EQ (GetGuiResources (process, GR_USEROBJECTS), userObjects);
	ASSERT_FALSE (className.empty ());
	EXPECT_EQ (windowsOfTheClass (host->id (), className), 0);
}

TEST_F (Win32ChildWindowTest, TheClassIsUnregisteredOnlyWhenNoWindowUsesIt)
{
	openChild (200, 100);
	const std::wstring name = Win32::windowClassName ();
	ASSERT_FALSE (name.empty ());
	unregisterWin32WindowClass ();
	EXPECT_TRUE (classRegistered (name)) << "a window still uses it";
	const size_t before = client.paints.size ();
	window->invalidate (0, 0, 10, 10);
	ASSERT_TRUE (serveUntil ([&] { return client.paints.size () > before; }));

	// The last window takes it along: a module unloaded without its exit leaves no class behind.
	window.reset ();
	EXPECT_FALSE (classRegistered (name));
	EXPECT_TRUE (Win32::windowClassName ().empty ());
	serveUntilQuiet ();
	unregisterWin32WindowClass ();
	EXPECT_FALSE (classRegistered (name));

	client = RecordingClient ();
	openChild (200, 100); // registers it again
	EXPECT_TRUE (classRegistered (name));

	// Also when the host destroyed the window first: the class goes when its owner lets go.
	DestroyWindow (child ());
	EXPECT_TRUE (classRegistered (name));
	window.reset ();
	EXPECT_FALSE (classRegistered (name));
}

LRESULT CALLBACK staleProcedure (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
	return DefWindowProcW (window, message, wParam, lParam);
}

TEST_F (Win32ChildWindowTest, AStaleClassOfTheSameNameFromAnEarlierLoadDoesNotStopTheWindow)
{
	// What an earlier load of a module at the same address could leave: a class of the name and
	// instance that this one registers, with a procedure elsewhere (here in this test).
	openChild (100, 50);
	const std::wstring name = Win32::windowClassName ();
	window.reset ();
	ASSERT_FALSE (classRegistered (name));
	for (const bool staleHasWindow : {false, true})
	{
		SCOPED_TRACE (staleHasWindow ? "the stale class has a window" : "the stale class has no window");
		WNDCLASSEXW stale {};
		stale.cbSize = sizeof (stale);
		stale.lpfnWndProc = staleProcedure;
		stale.hInstance = Win32::moduleInstance ();
		stale.lpszClassName = name.c_str ();
		ASSERT_TRUE (RegisterClassExW (&stale));
		HWND staleWindow = staleHasWindow ? CreateWindowExW (0, name.c_str (), L"", 0, 0, 0, 1, 1, HWND_MESSAGE,
		                                                     nullptr, Win32::moduleInstance (), nullptr)
		                                  : nullptr;
		ASSERT_EQ (staleWindow != nullptr, staleHasWindow);

		client = RecordingClient ();
		openChild (100, 50);
		EXPECT_EQ (pixel (10, 10), kRed);
		WNDCLASSEXW used {};
		used.cbSize = sizeof (used);
		ASSERT_TRUE (GetClassInfoExW (Win32::moduleInstance (), Win32::windowClassName ().c_str (), &used));
		EXPECT_NE (used.lpfnWndProc, &staleProcedure);
		// Replaced when nothing used it, else left alone under another name.
		EXPECT_EQ (Win32::windowClassName () == name, !staleHasWindow);
		window.reset ();

		if (staleWindow)
			DestroyWindow (staleWindow);
		UnregisterClassW (name.c_str (), Win32::moduleInstance ());
	}
}

// A paint function that draws with GDI and reports the device lost for the first paints it is told.
struct LosingDevice
{
	int lossesToReport {0};
	int lossesReported {0};

	Win32PaintFunction paintFunction ()
	{
		return [this] (HDC dc, const RECT& area, double scale, const std::function<void (IGraphicsContext&)>& draw,
		               std::string* error) {
			paintWithGdi (dc, area, scale, draw, error);
			if (lossesReported == lossesToReport)
				return Win32PaintResult::painted;
			++lossesReported;
			return Win32PaintResult::deviceLost;
		};
	}
};

TEST_F (Win32ChildWindowTest, ADeviceLossPaintsTheWholeWindowAgainAndLossesInARowDoNotSpin)
{
	LosingDevice device;
	openChild (100, 80, 1., device.paintFunction ());
	serveUntilQuiet ();

	// One loss: the next paint is of the whole window.
	device.lossesToReport = 1;
	size_t before = client.paints.size ();
	window->invalidate (10, 10, 5, 5);
	window->flushPaint ();
	ASSERT_EQ (device.lossesReported, 1);
	ASSERT_EQ (client.paints.size (), before + 1);
	RECT update {};
	EXPECT_TRUE (GetUpdateRect (child (), &update, FALSE)) << "asks for a repaint at once";
	ASSERT_TRUE (serveUntil ([&] { return client.paints.size () > before + 1; }));
	const Painted& all = client.paints.back ();
	EXPECT_EQ (all.x, 0.);
	EXPECT_EQ (all.y, 0.);
	EXPECT_EQ (all.width, 100.);
	EXPECT_EQ (all.height, 80.);
	serveUntilQuiet ();

	// Lost again as soon as it is made: the second loss in a row waits before trying again (a
	// timer), and the paint that then succeeds covers the whole window, whether the timer or
	// another invalidation asked for it.
	for (const bool byTimer : {true, false})
	{
		SCOPED_TRACE (byTimer ? "repainted by the timer" : "repainted by an invalidation");
		device.lossesToReport += 2;
		before = client.paints.size ();
		window->invalidate (10, 10, 5, 5);
		window->flushPaint ();
		window->flushPaint ();
		ASSERT_EQ (device.lossesReported, device.lossesToReport);
		ASSERT_EQ (client.paints.size (), before + 2);
		EXPECT_FALSE (GetUpdateRect (child (), &update, FALSE)) << "no paint loop while the device is away";
		if (!byTimer)
			window->invalidate (50, 50, 2, 2);
		ASSERT_TRUE (serveUntil ([&] { return client.paints.size () > before + 2; }));
		const Painted& recovered = client.paints[before + 2];
		EXPECT_EQ (recovered.x, 0.);
		EXPECT_EQ (recovered.y, 0.);
		EXPECT_EQ (recovered.width, 100.);
		EXPECT_EQ (recovered.height, 80.);
		EXPECT_EQ (pixel (99, 79), kRed);
	}
}

} // namespace
