// The plug-in's editor from the built bundle in a real Win32 window, attached to the host's HWND
// the way a Windows host attaches it: it paints, a real click (SendInput) edits a band at the host,
// a right-click opens the host's menu for the band, the about button shows the version line of this build, and opening and closing it many times
// leaves no window, GDI object, user object or heap memory behind. After Direct2D loses its device,
// all of the editor is painted again.
#include "bandslider.h"
#include "bundleeditorfixture.h"
#include "editorsession.h"
#include "paintedcapture.h"
#include "fakeinput.h"
#include "graphicshooks.h"
#include "hostmodule.h"
#include "plugininstance.h"
#include "menuhandler.h"
#include "serve.h"
#include "valueboxes.h"

#include "lib/cframe.h"
#include "lib/controls/cbuttons.h"
#include "lib/controls/cparamdisplay.h"
#include "uidescription/uidescription.h"

#include "pluginterfaces/vst/ivstplugview.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace QXTest;
using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr ParamID kBand630Hz = 16;

class BundleEditor : public BundleEditorFixture
{
protected:
	QXHost::Capture capture () const
	{
		std::string error;
		auto image = session->window ().capture (&error);
		EXPECT_TRUE (image) << error;
		return image ? *image : QXHost::Capture ();
	}

	bool clickAndWaitForEnd (const VSTGUI::CPoint& point, ParamID id)
	{
		QXHost::FakeInput input;
		input.click (session->window ().id (), static_cast<int> (point.x), static_cast<int> (point.y));
		if (!input.ready ())
			return false;
		const std::string end = "end " + std::to_string (id);
		return QXHost::serveUntil ([&] { return !handler.calls.empty () && handler.calls.back () == end; });
	}
};

TEST_F (BundleEditor, OpensInTheHostsWindowAndPaints)
{
	openEditor ();
	ViewRect size;
	ASSERT_EQ (view->getSize (&size), kResultTrue);
	HWND child = session->window ().mappedChild ();
	ASSERT_TRUE (child);
	RECT client {};
	GetClientRect (child, &client);
	EXPECT_EQ (client.right, size.getWidth ());
	EXPECT_EQ (client.bottom, size.getHeight ());

	const QXHost::Capture image = capture ();
	ASSERT_EQ (image.width, size.getWidth ());
	expectPaintedEditor (image);
}

TEST_F (BundleEditor, ARealClickOnABandSliderEditsThatBandAtTheHost)
{
	openEditor ();
	auto geometry = band (kBand630Hz);
	ASSERT_TRUE (geometry);
	const auto point = geometry->besideHandle (0.5f, 40.);

	FUnknownPtr<IParameterFinder> finder (view);
	ASSERT_TRUE (finder);
	ParamID found = 0;
	ASSERT_EQ (finder->findParameter (static_cast<int32> (point.x), static_cast<int32> (point.y), found), kResultTrue);
	EXPECT_EQ (found, kBand630Hz);

	ASSERT_TRUE (clickAndWaitForEnd (point, kBand630Hz));
	EXPECT_EQ (handler.calls.front (), "begin 16");
	EXPECT_GT (controller ()->getParamNormalized (kBand630Hz), 0.5);
	EXPECT_DOUBLE_EQ (handler.performed.back (), controller ()->getParamNormalized (kBand630Hz));
	for (ParamID other : {ParamID (15), ParamID (17)})
		EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (other), 0.5);
}

// Typed values with the system's real keys (SendInput): Shift+Tab commits a changed text and
// moves to the previous band, Tab to the next; Escape closes the field, after which the keys type
// nothing; the keyboard focus going to another window closes it too.
TEST_F (BundleEditor, RealKeysTypeValuesMoveWithTabAndCancel)
{
	openEditor ();
	QXHost::ValueBox box;
	std::string error;
	ASSERT_TRUE (QXHost::findValueBox (QX_TEST_BUNDLE, kBand630Hz, box, error)) << error;
	QXHost::FakeInput input;
	auto typeText = [&] (const std::string& text) {
		for (char c : text)
		{
			ASSERT_TRUE (input.typeCharacter (static_cast<unsigned char> (c)));
			session->serveUntilQuiet ();
		}
	};
	auto serveUntilEnd = [&] (ParamID id) {
		const std::string end = "end " + std::to_string (id);
		return QXHost::serveUntil ([&] { return !handler.calls.empty () && handler.calls.back () == end; });
	};
	input.click (session->window ().id (), int (box.centreX), int (box.centreY));
	session->serveUntilQuiet ();
	typeText ("-6");
	input.key (VK_TAB, QXHost::kFakeShift);
	ASSERT_TRUE (serveUntilEnd (kBand630Hz));
	EXPECT_EQ (handler.calls, (std::vector<std::string> {"begin 16", "perform 16", "end 16"}));
	EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (kBand630Hz), 0.25);

	handler.calls.clear ();
	typeText ("3");
	input.key (VK_TAB);
	ASSERT_TRUE (serveUntilEnd (15));
	EXPECT_EQ (handler.calls, (std::vector<std::string> {"begin 15", "perform 15", "end 15"}));
	EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (15), 0.625);

	// Back on 630 Hz: Escape, then keys that reach no field.
	handler.calls.clear ();
	typeText ("9");
	input.key (VK_ESCAPE);
	typeText ("1");
	input.key (VK_RETURN);
	session->serveUntilQuiet ();
	EXPECT_TRUE (handler.calls.empty ());

	// The host's window that holds the editor taking the keyboard focus back leaves the field (a host
	// that passes keys itself); another window taking it closes the field.
	input.click (session->window ().id (), int (box.centreX), int (box.centreY));
	session->serveUntilQuiet ();
	SetFocus (session->window ().id ());
	session->serveUntilQuiet ();
	SetFocus (session->window ().mappedChild ());
	typeText ("2");
	input.key (VK_RETURN);
	ASSERT_TRUE (serveUntilEnd (kBand630Hz));
	EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (kBand630Hz), 14. / 24.);

	handler.calls.clear ();
	HWND elsewhere = CreateWindowExW (0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, session->window ().id (),
	                                  nullptr, nullptr, nullptr);
	ASSERT_TRUE (elsewhere);
	input.click (session->window ().id (), int (box.centreX), int (box.centreY));
	session->serveUntilQuiet ();
	SetFocus (elsewhere);
	session->serveUntilQuiet ();
	SetFocus (session->window ().mappedChild ());
	typeText ("1");
	input.key (VK_RETURN);
	session->serveUntilQuiet ();
	DestroyWindow (elsewhere);
	ASSERT_TRUE (input.ready ()) << input.error ();
	EXPECT_TRUE (handler.calls.empty ()) << "the focus went elsewhere, and the field with it";
	EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (kBand630Hz), 14. / 24.);
}

TEST_F (BundleEditor, ARightClickOpensTheHostsMenuForTheBandAndEditsNothing)
{
	openEditor ();
	auto geometry = band (kBand630Hz);
	ASSERT_TRUE (geometry);
	const auto point = geometry->besideHandle (0.5f, 40.);
	QXHost::FakeInput input;
	input.click (session->window ().id (), static_cast<int> (point.x), static_cast<int> (point.y), 3);
	ASSERT_TRUE (input.ready ()) << input.error ();
	ASSERT_TRUE (QXHost::serveUntil ([&] { return !handler.menus.empty (); }));
	session->serveUntilQuiet ();

	expectOnlyTheBandsMenuAt (kBand630Hz, point);
}

// The about box's label, drawn here with the toolkit from the bundle's own description, with a
// given text: what the editor's window should show there.
struct AboutBox
{
	VSTGUI::CRect button, label;
	std::vector<uint32_t> drawn; // the label's area, 0x00RRGGBB

	static AboutBox load (const std::string& text, std::string& error)
	{
		AboutBox box;
		VSTGUI::UIDescription description (std::string (QX_TEST_BUNDLE) + "/Contents/Resources/plug.uidesc");
		VSTGUI::CPoint size;
		if (!description.parse () || !description.getTemplateSize ("view", size))
		{
			error = description.getError ();
			return box;
		}
		auto frame = new VSTGUI::CFrame (VSTGUI::CRect (0., 0., size.x, size.y));
		frame->addView (description.createView ("view", nullptr, &error));
		std::vector<VSTGUI::COnOffButton*> buttons;
		frame->getChildViewsOfType<VSTGUI::COnOffButton> (buttons, true);
		for (auto b : buttons)
			if (b->getTitle () == "ABOUT")
			{
				std::vector<VSTGUI::CTextLabel*> labels;
				static_cast<VSTGUI::CViewContainer*> (b->getParentView ())
				    ->getChildViewsOfType<VSTGUI::CTextLabel> (labels, false);
				if (labels.size () != 1)
					break;
				labels.front ()->setText (text);
				box.button = frameRect (b);
				box.label = frameRect (labels.front ());
			}
		if (!box.label.isEmpty ())
		{
			auto image = frame->renderToImage ();
			for (int y = static_cast<int> (box.label.top); y < box.label.bottom; ++y)
				for (int x = static_cast<int> (box.label.left); x < box.label.right; ++x)
					box.drawn.push_back (image->getPixel (x, y) & 0xffffffu);
		}
		else
			error = "no about button beside one label";
		frame->forget ();
		return box;
	}

	static VSTGUI::CRect frameRect (VSTGUI::CView* view)
	{
		VSTGUI::CRect r = view->getViewSize ();
		VSTGUI::CPoint origin = r.getTopLeft ();
		view->localToFrame (origin);
		return r.moveTo (origin.x, origin.y);
	}

	// Sum over the label's area of the largest channel difference.
	long distance (const QXHost::Capture& image) const
	{
		long sum = 0;
		size_t i = 0;
		for (int y = static_cast<int> (label.top); y < label.bottom; ++y)
			for (int x = static_cast<int> (label.left); x < label.right; ++x, ++i)
			{
				int worst = 0;
				for (int shift : {0, 8, 16})
					worst = std::max (worst, std::abs (static_cast<int> ((image.pixel (x, y) >> shift) & 0xff) -
					                                   static_cast<int> ((drawn[i] >> shift) & 0xff)));
				sum += worst;
			}
		return sum;
	}
};

TEST_F (BundleEditor, TheAboutButtonShowsTheVersionLineOfThisBuild)
{
	std::string error;
	const AboutBox expected = AboutBox::load ("2.0.2, VST3 x86_64-win", error);
	ASSERT_FALSE (expected.drawn.empty ()) << error;
	const AboutBox empty = AboutBox::load ("", error);
	const AboutBox other = AboutBox::load ("2.0.2, VST3 x86_64-linux", error);

	openEditor ();
	EXPECT_LT (empty.distance (capture ()), expected.distance (capture ())) << "the line shows before a click";

	QXHost::FakeInput input;
	input.click (session->window ().id (), static_cast<int> (expected.button.getCenter ().x),
	             static_cast<int> (expected.button.getCenter ().y));
	ASSERT_TRUE (input.ready ()) << input.error ();
	session->serveUntilQuiet ();
	const QXHost::Capture shown = capture ();
	// The window's label is drawn through a device context, the expectation offscreen: both by
	// Direct2D and DirectWrite, so they agree closely, and far better than another text would.
	const long area = static_cast<long> (expected.drawn.size ());
	EXPECT_LT (expected.distance (shown), area * 2) << "the version line differs from this build's";
	EXPECT_LT (expected.distance (shown) * 4, other.distance (shown));
	EXPECT_LT (expected.distance (shown) * 4, empty.distance (shown));
}

// Makes the next EndDraw of a DC render target (the class of the editor's render target, in the
// module too) report D2DERR_RECREATE_TARGET after drawing, as Direct2D does after a driver reset.
class LoseDeviceOnce
{
public:
	explicit LoseDeviceOnce (ID2D1DCRenderTarget* sample)
	{
		ends () = 0;
		hook () = std::make_unique<MethodHook> (sample, methodIndex (&ID2D1RenderTarget::EndDraw),
		                                        reinterpret_cast<void*> (&endDraw));
	}
	~LoseDeviceOnce () { hook ().reset (); }
	LoseDeviceOnce (const LoseDeviceOnce&) = delete;
	LoseDeviceOnce& operator= (const LoseDeviceOnce&) = delete;

	bool installed () const { return hook () && hook ()->installed (); }
	// EndDraw calls since the hook was made; the first reported the device lost.
	static int& ends ()
	{
		static int count = 0;
		return count;
	}

private:
	using EndDraw = HRESULT (STDMETHODCALLTYPE*) (ID2D1RenderTarget*, D2D1_TAG*, D2D1_TAG*);
	static std::unique_ptr<MethodHook>& hook ()
	{
		static std::unique_ptr<MethodHook> instance;
		return instance;
	}
	static HRESULT STDMETHODCALLTYPE endDraw (ID2D1RenderTarget* self, D2D1_TAG* tag1, D2D1_TAG* tag2)
	{
		const HRESULT drawn = hook ()->originalAs<EndDraw> () (self, tag1, tag2);
		if (ends ()++ > 0)
			return drawn;
		return D2DERR_RECREATE_TARGET;
	}
};

TEST_F (BundleEditor, ALostDeviceRepaintsTheWholeEditorWithANewRenderTarget)
{
	GraphicsSamples samples;
	ASSERT_TRUE (samples.dcTarget);
	ReleaseWatch watch (samples);
	ASSERT_TRUE (watch.installed ());
	openEditor ();
	const QXHost::Capture before = capture ();
	HWND child = session->window ().mappedChild ();
	ASSERT_TRUE (child);

	// What a lost device may leave on screen: nothing of the editor. Then a small area asks for a
	// paint, and that paint loses the device.
	RECT all {};
	GetClientRect (child, &all);
	HDC dc = GetDC (child);
	FillRect (dc, &all, static_cast<HBRUSH> (GetStockObject (BLACK_BRUSH)));
	ReleaseDC (child, dc);
	session->serveUntilQuiet ();
	ASSERT_EQ (capture ().pixel (all.right / 2, all.bottom / 2), 0u) << "the window could not be blackened";
	watch.reset ();
	{
		LoseDeviceOnce loss (samples.dcTarget.Get ());
		ASSERT_TRUE (loss.installed ());
		const RECT small {100, 100, 110, 110};
		InvalidateRect (child, &small, FALSE);
		session->serveUntilQuiet ();
		EXPECT_GE (LoseDeviceOnce::ends (), 2) << "one paint lost the device, and no paint followed";
	}
	EXPECT_EQ (watch.destroyed (kWindowRenderTarget), 1) << "the lost render target is let go";

	const QXHost::Capture after = capture ();
	ASSERT_EQ (after.width, before.width);
	ASSERT_EQ (after.height, before.height);
	int differing = 0;
	for (int y = 0; y < after.height; ++y)
		for (int x = 0; x < after.width; ++x)
			if (after.pixel (x, y) != before.pixel (x, y))
				++differing;
	EXPECT_EQ (differing, 0) << "pixels that differ from the editor before the loss";
}

// What the process holds of windows, system objects and heap memory.
struct Resources
{
	int windows {0};
	DWORD gdiObjects {0};
	DWORD userObjects {0};
	size_t runtimeHeapBytes {0};
	size_t systemHeapBytes {0};

	static Resources count ()
	{
		Resources r;
		EnumThreadWindows (
		    GetCurrentThreadId (),
		    [] (HWND window, LPARAM counter) -> BOOL {
			    ++*reinterpret_cast<int*> (counter);
			    EnumChildWindows (
			        window,
			        [] (HWND, LPARAM c) -> BOOL {
				        ++*reinterpret_cast<int*> (c);
				        return TRUE;
			        },
			        counter);
			    return TRUE;
		    },
		    reinterpret_cast<LPARAM> (&r.windows));
		// Message-only windows (the editor's timers) are not among the thread's windows above. They
		// are listed for the whole desktop, which tests running beside this one share: only this
		// process's count.
		for (HWND w = nullptr; (w = FindWindowExW (HWND_MESSAGE, w, nullptr, nullptr)) != nullptr;)
		{
			DWORD process = 0;
			GetWindowThreadProcessId (w, &process);
			if (process == GetCurrentProcessId ())
				++r.windows;
		}
		r.gdiObjects = GetGuiResources (GetCurrentProcess (), GR_GDIOBJECTS);
		r.userObjects = GetGuiResources (GetCurrentProcess (), GR_USEROBJECTS);
		// The C runtime's heap holds what the plug-in, the toolkit and this test allocate: the heap
		// that a block from malloc lies in. The system's heaps (Wine's Direct3D buffers and the
		// like, which grow for the first rounds and then stay) are reported, not bounded.
		void* probe = std::malloc (16);
		std::vector<HANDLE> heaps (GetProcessHeaps (0, nullptr) + 16);
		heaps.resize (GetProcessHeaps (static_cast<DWORD> (heaps.size ()), heaps.data ()));
		for (HANDLE heap : heaps)
		{
			size_t bytes = 0;
			PROCESS_HEAP_ENTRY entry {};
			HeapLock (heap);
			while (HeapWalk (heap, &entry))
				if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
					bytes += entry.cbData;
			HeapUnlock (heap);
			(HeapValidate (heap, 0, probe) ? r.runtimeHeapBytes : r.systemHeapBytes) += bytes;
		}
		std::free (probe);
		return r;
	}
};

TEST_F (BundleEditor, OpeningAndClosingManyTimesLeavesNothingBehind)
{
	auto geometry = band (kBand630Hz);
	ASSERT_TRUE (geometry);
	auto round = [&] (bool edit) {
		openEditor ();
		if (edit)
		{
			// With an edit, which runs through the binding, the timers and the host.
			const auto point =
			    geometry->besideHandle (static_cast<float> (controller ()->getParamNormalized (kBand630Hz)), 10.);
			EXPECT_TRUE (clickAndWaitForEnd (point, kBand630Hz));
			handler.calls.clear ();
		}
		session.reset ();
		view = nullptr;
		QXHost::serveUntilQuiet ();
	};
	// The first round makes what stays for the process: the system's own caches, and Wine's buffers
	// of the window's size, which it keeps for a while after an edit's repaints (the module's fonts
	// and Direct2D objects go with each round's editor). The rounds measured are alike, so that what
	// they leave behind is what each round leaks.
	round (true);
	const Resources before = Resources::count ();
	for (int number = 1; number <= 25; ++number)
		round (false);
	const Resources after = Resources::count ();
	// No more than before (Wine closes a window of its own now and then).
	EXPECT_LE (after.windows, before.windows);
	EXPECT_LE (after.gdiObjects, before.gdiObjects);
	EXPECT_LE (after.userObjects, before.userObjects);
	// A leak of the editor (its view tree alone is tens of kilobytes) grows the heap 25 times over;
	// the allowance is for the runtime's own buffers.
	EXPECT_LT (after.runtimeHeapBytes, before.runtimeHeapBytes + 4096)
	    << "the runtime's heap grew by " << (after.runtimeHeapBytes - before.runtimeHeapBytes) << " bytes";
	RecordProperty ("system_heap_growth", std::to_string (static_cast<long long> (after.systemHeapBytes) -
	                                                      static_cast<long long> (before.systemHeapBytes)));
}

} // namespace
