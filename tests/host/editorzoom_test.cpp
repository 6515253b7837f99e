// The bundle's editor resized in a real host window (X11 on Linux, Win32 on Windows): opened at a
// zoom, resized by the host (onSize) and through the editor settings' zoom (the host's resizeView),
// real clicks at 75 % and 150 % landing on the control under the pointer, and screenshots at
// 50 %, 100 % and 200 % against the same editor drawn offscreen at those scales, view by view.
// QX_TEST_SCREENSHOTS, when set, names a folder for the screenshots (editor-zoom-N.png).
#include "bandslider.h"
#include "bundleeditorfixture.h"
#include "colourdistance.h"
#include "editorsession.h"
#include "fakeinput.h"
#include "serve.h"

#include "source/plugcontroller.h"

#include "lib/controls/cparamdisplay.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "vst3/vst3editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include "realx.h"
#endif

namespace {

using namespace QXTest;
using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr ParamID kBand630Hz = 16;
constexpr ParamID kBypass = 32;
constexpr int kWidth = 1294; // the description's size of the editor
constexpr int kHeight = 562;
// The zoom's 16-bit field in the controller's state block: after the 12-byte header and the
// analyser's two bytes.
constexpr size_t kZoomOffset = 14;

int scaled (int size, int percent)
{
	return static_cast<int> (std::lround (size * percent / 100.));
}

// A picture of the window, as the platform's host takes it: width, height, 0xRRGGBB pixels.
struct Picture
{
	int width {0};
	int height {0};
	std::vector<uint32_t> pixels;
	uint32_t pixel (int x, int y) const { return pixels[static_cast<size_t> (y) * width + x] & 0xffffffu; }
};

class BundleEditorZoom : public BundleEditorFixture
{
protected:
	void SetUp () override
	{
#if !defined(_WIN32)
		QX_SKIP_WITHOUT_DISPLAY ();
#endif
		BundleEditorFixture::SetUp ();
	}

	// The host's zoom is of the size the editor opens at: the design size after a state at 100 %.
	void openAt (int percent)
	{
		setSavedZoom (100);
		QXHost::EditorOptions options;
		options.zoomPercent = percent;
		openEditor (options);
	}

	ViewRect viewSize () const
	{
		ViewRect size;
		EXPECT_EQ (view->getSize (&size), kResultTrue);
		return size;
	}

	// The host window, the view and the editor's window inside it, all of the zoom's size.
	void expectShownAt (int percent)
	{
		const int width = scaled (kWidth, percent), height = scaled (kHeight, percent);
		EXPECT_EQ (viewSize ().getWidth (), width);
		EXPECT_EQ (viewSize ().getHeight (), height);
		EXPECT_EQ (session->window ().width (), width);
		EXPECT_EQ (session->window ().height (), height);
		const Picture shown = picture ();
		EXPECT_EQ (shown.width, width) << "the editor's window, as far as the screen shows it";
		EXPECT_EQ (shown.height, height);
	}

	int savedZoom ()
	{
		const std::vector<char> state = controllerState ();
		EXPECT_GT (state.size (), kZoomOffset + 1);
		if (state.size () <= kZoomOffset + 1)
			return 0;
		return static_cast<uint8_t> (state[kZoomOffset]) | static_cast<uint8_t> (state[kZoomOffset + 1]) << 8;
	}
	std::vector<char> controllerState ()
	{
		MemoryStream stream;
		EXPECT_EQ (controller ()->getState (&stream), kResultOk);
		return std::vector<char> (stream.getData (), stream.getData () + stream.getSize ());
	}
	// The controller's state with another zoom, as a project saved at that zoom gives it back.
	void setSavedZoom (int percent)
	{
		std::vector<char> state = controllerState ();
		ASSERT_GT (state.size (), kZoomOffset + 1);
		state[kZoomOffset] = static_cast<char> (percent & 0xff);
		state[kZoomOffset + 1] = static_cast<char> (percent >> 8);
		MemoryStream stream (state.data (), static_cast<TSize> (state.size ()));
		ASSERT_EQ (controller ()->setState (&stream), kResultOk);
	}

	// A real click (XTEST, SendInput) at a point of the editor's window, then served until the
	// host heard the end of the parameter's gesture.
	bool clickAndWaitForEnd (int x, int y, ParamID id)
	{
#if defined(_WIN32)
		QXHost::FakeInput input;
#else
		QXHost::FakeInput input (session->window ().connection ());
#endif
		EXPECT_TRUE (input.ready ()) << input.error ();
		input.click (session->window ().id (), x, y);
		const std::string end = "end " + std::to_string (id);
		return serveUntil ([&] { return !handler.calls.empty () && handler.calls.back () == end; });
	}
	bool serveUntil (const std::function<bool ()>& done)
	{
#if defined(_WIN32)
		return QXHost::serveUntil (done);
#else
		return QXHost::serveUntil (loop, &session->window (), done);
#endif
	}

	// What a user's drag of the host window's corner does, without the host asking for it.
	void userResizesTheWindow (int width, int height)
	{
#if defined(_WIN32)
		RECT outer {0, 0, width, height};
		AdjustWindowRectEx (&outer, static_cast<DWORD> (GetWindowLongW (session->window ().id (), GWL_STYLE)), FALSE,
		                    0);
		SetWindowPos (session->window ().id (), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
		              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
#else
		xcb_connection_t* c = session->window ().connection ();
		const uint32_t values[2] = {static_cast<uint32_t> (width), static_cast<uint32_t> (height)};
		xcb_configure_window (c, session->window ().id (), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
		xcb_flush (c);
#endif
	}

	Picture picture () const
	{
		std::string error;
		Picture result;
#if defined(_WIN32)
		const auto image = session->window ().capture (&error);
		EXPECT_TRUE (image) << error;
		if (image)
			result = {image->width, image->height, image->pixels};
#else
		cairo_surface_t* image = session->window ().capture (&error);
		EXPECT_TRUE (image) << error;
		if (!image)
			return result;
		result.width = cairo_image_surface_get_width (image);
		result.height = cairo_image_surface_get_height (image);
		for (int y = 0; y < result.height; ++y)
			for (int x = 0; x < result.width; ++x)
				result.pixels.push_back (pixelAt (image, x, y));
		cairo_surface_destroy (image);
#endif
		return result;
	}
};

TEST_F (BundleEditorZoom, OpensAtTheZoomAskedAndFollowsTheHostsSizeAndTheSettingsZoom)
{
	openAt (150);
	expectShownAt (150);
	EXPECT_EQ (savedZoom (), 150);

	// The host resizes its window (a user dragging the corner): the nearest allowed size.
	ASSERT_TRUE (session->resize (1000, 600));
	session->serveUntilQuiet ();
	EXPECT_EQ (viewSize ().getWidth (), 1061);
	EXPECT_EQ (viewSize ().getHeight (), 461);
	EXPECT_EQ (session->window ().width (), 1061);
	EXPECT_EQ (savedZoom (), 82);

	// A user drags the window's corner: the window manager (or Windows) gives the host window a
	// size, the host takes the nearest the view allows and tells the view.
	userResizesTheWindow (1500, 700);
	session->serveUntilQuiet ();
	EXPECT_EQ (viewSize ().getWidth (), 1518);
	EXPECT_EQ (viewSize ().getHeight (), 659);
	EXPECT_EQ (session->window ().width (), 1518);
	EXPECT_EQ (session->window ().height (), 659);
	EXPECT_EQ (savedZoom (), 117);

	// A project's state with another zoom: the editor asks the host for that size.
	setSavedZoom (50);
	session->serveUntilQuiet ();
	expectShownAt (50);
	setSavedZoom (200);
	session->serveUntilQuiet ();
	expectShownAt (200);
	EXPECT_EQ (savedZoom (), 200);

	// Reopened, it is at the saved zoom again.
	session.reset ();
	view = nullptr;
	openEditor ();
	expectShownAt (200);
}

// A host's IPlugFrame that refuses every new size, or sets its own instead of the one asked for.
class ChoosyPlugFrame : public IPlugFrame
{
public:
	explicit ChoosyPlugFrame (std::function<tresult (IPlugView*, ViewRect*)> answer) : answer_ (std::move (answer))
	{
		FUNKNOWN_CTOR
	}
	virtual ~ChoosyPlugFrame () {FUNKNOWN_DTOR} tresult PLUGIN_API
	    resizeView (IPlugView* view, ViewRect* newSize) override
	{
		++asked;
		return answer_ (view, newSize);
	}
	int asked {0};
	DECLARE_FUNKNOWN_METHODS

private:
	std::function<tresult (IPlugView*, ViewRect*)> answer_;
};
IMPLEMENT_FUNKNOWN_METHODS (ChoosyPlugFrame, IPlugFrame, IPlugFrame::iid)

TEST_F (BundleEditorZoom, AHostThatRefusesOrAdjustsTheSizeDecidesTheZoomShownAndKept)
{
	openAt (100);
	auto refusing = owned (new ChoosyPlugFrame ([] (IPlugView*, ViewRect*) { return kResultFalse; }));
	view->setFrame (refusing);
	setSavedZoom (150);
	EXPECT_EQ (refusing->asked, 1);
	EXPECT_EQ (viewSize ().getWidth (), kWidth);
	EXPECT_EQ (savedZoom (), 100) << "the zoom shown goes back into the settings";

	// This host gives 1400 x 700 whatever is asked: the editor takes the nearest allowed size.
	auto adjusting = owned (new ChoosyPlugFrame ([this] (IPlugView* resized, ViewRect*) {
		ViewRect own (0, 0, 1400, 700);
		session->window ().resize (own.getWidth (), own.getHeight ());
		return resized->onSize (&own);
	}));
	view->setFrame (adjusting);
	setSavedZoom (200);
	EXPECT_EQ (adjusting->asked, 1);
	EXPECT_EQ (viewSize ().getWidth (), 1434);
	EXPECT_EQ (viewSize ().getHeight (), 623);
	EXPECT_EQ (savedZoom (), 111);
	session->serveUntilQuiet ();
	view->setFrame (nullptr);
}

TEST_F (BundleEditorZoom, RealClicksLandOnTheControlUnderThePointer)
{
	auto geometry = band (kBand630Hz);
	ASSERT_TRUE (geometry);
	for (int percent : {75, 150})
	{
		SCOPED_TRACE (std::to_string (percent) + " %");
		openAt (percent);
		const double scale = percent / 100.;
		handler.calls.clear ();
		controller ()->setParamNormalized (kBand630Hz, 0.5);
		const auto point = geometry->besideHandle (0.5f, 40.);
		const int x = static_cast<int> (point.x * scale), y = static_cast<int> (point.y * scale);

		// The host's question and a real click agree on the band there.
		FUnknownPtr<IParameterFinder> finder (view);
		ParamID found = 0;
		ASSERT_EQ (finder->findParameter (x, y, found), kResultTrue);
		EXPECT_EQ (found, kBand630Hz);
		ASSERT_TRUE (clickAndWaitForEnd (x, y, kBand630Hz));
		EXPECT_EQ (handler.calls.front (), "begin 16");
		// The handle's centre comes under the pointer.
		EXPECT_NEAR (controller ()->getParamNormalized (kBand630Hz), geometry->centredValue (y / scale), 0.01);
		for (ParamID other : {ParamID (15), ParamID (17)})
			EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (other), 0.5);

		// The bypass, at the header's right.
		ASSERT_TRUE (clickAndWaitForEnd (scaled (1232, percent), scaled (26, percent), kBypass));
		EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (kBypass), 1.);
		controller ()->setParamNormalized (kBypass, 0.);
		session.reset ();
		view = nullptr;
	}
}

// The same editor drawn offscreen: a controller of this process on the bundle's description, at
// the parameters' defaults as the bundle's editor shows them.
class OffscreenEditor
{
public:
	OffscreenEditor ()
	{
		controller = owned (new PlugController);
		controller->initialize (&hostApplication);
		editor = owned (
		    controller->createEditor ((std::string (QX_TEST_BUNDLE) + "/Contents/Resources/plug.uidesc").c_str ()));
	}
	~OffscreenEditor ()
	{
		editor = nullptr;
		controller->terminate ();
	}
	// The editor at `percent` % (its header shows the zoom it is at), drawn at that scale.
	std::unique_ptr<VSTGUI::Platform::IImage> draw (int percent, std::string& error)
	{
		PlugEditorSettings settings = controller->getEditorSettings ();
		settings.zoomPercent = static_cast<uint16_t> (percent);
		controller->setEditorSettings (settings);
		if (!editor->createFrame ())
		{
			error = editor->getError ();
			return nullptr;
		}
		return editor->getFrame ()->renderToImage (percent / 100., &error);
	}
	VSTGUI::CFrame* frame () const { return editor->getFrame (); }

private:
	HostApplication hostApplication;
	IPtr<PlugController> controller;
	IPtr<VSTGUI::VST3Editor> editor;
};

TEST_F (BundleEditorZoom, ScreenshotsAtEachZoomMatchTheOffscreenDrawingViewByView)
{
	OffscreenEditor offscreen;
	for (int percent : {50, 100, 200})
	{
		SCOPED_TRACE (std::to_string (percent) + " %");
		openAt (percent);
		const double scale = percent / 100.;
		const Picture shown = picture ();
		ASSERT_EQ (shown.width, scaled (kWidth, percent)) << "the screen is too small for the editor at this zoom";
		ASSERT_EQ (shown.height, scaled (kHeight, percent));
		std::string error;
		const auto drawn = offscreen.draw (percent, error);
		ASSERT_TRUE (drawn) << error;
		ASSERT_EQ (drawn->getWidth (), shown.width);
		ASSERT_EQ (drawn->getHeight (), shown.height);
		if (const char* folder = std::getenv ("QX_TEST_SCREENSHOTS"))
		{
			const std::string path = std::string (folder) + "/editor-zoom-" + std::to_string (percent) + ".png";
			EXPECT_TRUE (session->window ().savePNG (path, &error)) << error;
		}

		// Every control and every panel: where the drawing has it, the window shows it.
		std::vector<VSTGUI::CView*> views;
		offscreen.frame ()->getChildViewsOfType<VSTGUI::CView> (views, true);
		double worstMean = 0.;
		for (VSTGUI::CView* v : views)
		{
			VSTGUI::CPoint origin (v->getViewSize ().left, v->getViewSize ().top);
			v->localToFrame (origin);
			const int left = static_cast<int> (std::ceil (origin.x * scale));
			const int top = static_cast<int> (std::ceil (origin.y * scale));
			const int right = std::min (shown.width, static_cast<int> ((origin.x + v->getWidth ()) * scale));
			const int bottom = std::min (shown.height, static_cast<int> ((origin.y + v->getHeight ()) * scale));
			long sum = 0, count = 0;
			for (int y = top; y < bottom; ++y)
				for (int x = left; x < right; ++x, ++count)
					sum += channelDistance (shown.pixel (x, y), drawn->getPixel (x, y) & 0xffffffu);
			if (count == 0)
				continue;
			const double mean = static_cast<double> (sum) / count;
			worstMean = std::max (worstMean, mean);
			EXPECT_LT (mean, 2.) << "a view at " << origin.x << "," << origin.y << " (" << v->getWidth () << " x "
			                     << v->getHeight () << ") differs from its drawing";
		}
		std::printf ("at %d %%: %zu views, the largest mean difference in a view %.3f of 255\n", percent, views.size (),
		             worstMean);
		RecordProperty ("worst_view_mean_" + std::to_string (percent), std::to_string (worstMean));
		session.reset ();
		view = nullptr;
	}
}

} // namespace
