// The bundle's editor in a host that never sets a content scale, on a display of more than 96 DPI.
// editordpi.sh runs it in a Wine prefix and a virtual display of its own, once for each DPI that it
// sets as Wine's LogPixels: QX_TEST_DPI names that DPI, QX_TEST_SCREENSHOTS the folder for the
// screenshots. The editor takes the display's scale by itself: its size (before and after it is
// attached) and its window are the template's size times DPI / 96, it is drawn at that scale (as
// sharp as a drawing made at that scale, far from a smaller one enlarged), and the host's own
// scale, when it sets one, still wins.
#include "bundleeditorfixture.h"
#include "colourdistance.h"
#include "editorsession.h"
#include "paintedcapture.h"
#include "hostwindow.h"

#include "lib/cframe.h"
#include "uidescription/uidescription.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace QXTest;
using namespace Steinberg;

unsigned givenDpi ()
{
	const char* dpi = std::getenv ("QX_TEST_DPI");
	return dpi ? static_cast<unsigned> (std::atoi (dpi)) : 0u;
}

// The description's drawing of the editor's template without a controller, offscreen.
std::unique_ptr<VSTGUI::Platform::IImage> drawnOffscreen (double scale, std::string& error)
{
	VSTGUI::UIDescription description (std::string (QX_TEST_BUNDLE) + "/Contents/Resources/plug.uidesc");
	VSTGUI::CPoint size;
	if (!description.parse () || !description.getTemplateSize ("view", size))
	{
		error = description.getError ();
		return nullptr;
	}
	auto frame = new VSTGUI::CFrame (VSTGUI::CRect (0., 0., size.x, size.y));
	frame->addView (description.createView ("view", nullptr, &error));
	auto image = frame->renderToImage (scale, &error);
	frame->forget ();
	return image;
}

// A pixel of an image enlarged by scale (bilinear), as a system that enlarges a window's pixels shows it.
uint32_t enlargedPixel (const VSTGUI::Platform::IImage& image, double scale, int x, int y)
{
	const double sx = std::clamp ((x + 0.5) / scale - 0.5, 0., image.getWidth () - 1.);
	const double sy = std::clamp ((y + 0.5) / scale - 0.5, 0., image.getHeight () - 1.);
	const int x0 = static_cast<int> (sx), y0 = static_cast<int> (sy);
	const int x1 = std::min (x0 + 1, image.getWidth () - 1), y1 = std::min (y0 + 1, image.getHeight () - 1);
	const double fx = sx - x0, fy = sy - y0;
	uint32_t result = 0;
	for (int shift : {0, 8, 16})
	{
		auto c = [&] (int px, int py) { return static_cast<double> ((image.getPixel (px, py) >> shift) & 0xff); };
		const double top = c (x0, y0) * (1. - fx) + c (x1, y0) * fx;
		const double bottom = c (x0, y1) * (1. - fx) + c (x1, y1) * fx;
		result |= static_cast<uint32_t> (std::lround (top * (1. - fy) + bottom * fy)) << shift;
	}
	return result;
}

class EditorAtTheDisplaysDpi : public BundleEditorFixture
{
protected:
	void SetUp () override
	{
		// As a host that draws its own pixels declares itself (Wine treats every program so).
		SetProcessDPIAware ();
		dpi = givenDpi ();
		ASSERT_GT (dpi, 0u) << "QX_TEST_DPI names the display's DPI (editordpi.sh sets it)";
		HDC screen = GetDC (nullptr);
		const int displayDpi = GetDeviceCaps (screen, LOGPIXELSX);
		ReleaseDC (nullptr, screen);
		ASSERT_EQ (displayDpi, static_cast<int> (dpi)) << "the display is not at the DPI set";
		BundleEditorFixture::SetUp ();
		VSTGUI::UIDescription description (std::string (QX_TEST_BUNDLE) + "/Contents/Resources/plug.uidesc");
		ASSERT_TRUE (description.parse () && description.getTemplateSize ("view", templateSize));
	}

	double scale () const { return dpi / 96.; }
	int scaled (double frameSize, double by) const { return static_cast<int> (std::lround (frameSize * by)); }

	// The host window, the editor's window inside it and what the view says, all of one size.
	void expectSize (double by)
	{
		const int width = scaled (templateSize.x, by), height = scaled (templateSize.y, by);
		ViewRect size;
		ASSERT_EQ (view->getSize (&size), kResultTrue);
		EXPECT_EQ (size.getWidth (), width);
		EXPECT_EQ (size.getHeight (), height);
		EXPECT_EQ (session->window ().width (), width);
		EXPECT_EQ (session->window ().height (), height);
		RECT client {};
		GetClientRect (session->window ().mappedChild (), &client);
		EXPECT_EQ (client.right, width);
		EXPECT_EQ (client.bottom, height);
	}

	void openWithHostScale (float hostScale)
	{
		view = owned (controller ()->createView (Vst::ViewType::kEditor));
		ASSERT_TRUE (view);
		FUnknownPtr<IPlugViewContentScaleSupport> scaling (view);
		ASSERT_TRUE (scaling);
		ASSERT_EQ (scaling->setContentScaleFactor (hostScale), kResultTrue);
		std::string error;
		session = QXHost::EditorSession::open (view, loop, {}, &error);
		ASSERT_TRUE (session) << error;
		ASSERT_TRUE (session->waitForFirstPaint ());
	}

	unsigned dpi {0};
	VSTGUI::CPoint templateSize;
};

TEST_F (EditorAtTheDisplaysDpi, WithoutTheHostsScaleTheEditorIsDrawnAtTheDisplaysScale)
{
	view = owned (controller ()->createView (Vst::ViewType::kEditor));
	ASSERT_TRUE (view);
	ViewRect before;
	ASSERT_EQ (view->getSize (&before), kResultTrue);
	EXPECT_EQ (before.getWidth (), scaled (templateSize.x, scale ())) << "the size asked before attaching";
	EXPECT_EQ (before.getHeight (), scaled (templateSize.y, scale ()));
	view = nullptr;

	openEditor (); // the host sets no content scale
	expectSize (scale ());

	std::string error;
	const auto shown = session->window ().capture (&error);
	ASSERT_TRUE (shown) << error;
	const int right = shown->width - 3, bottom = shown->height - 3;
	for (auto [x, y] : {std::pair {2, 2}, {right, 2}, {2, bottom}, {right, bottom}, {right / 2, bottom / 2}})
		EXPECT_NE (shown->pixel (x, y), kHostBackground) << x << "," << y << ": not painted";

	if (const char* folder = std::getenv ("QX_TEST_SCREENSHOTS"))
	{
		const std::string path = std::string (folder) + "/editor-" + std::to_string (dpi) + "dpi.png";
		EXPECT_TRUE (session->window ().savePNG (path, &error)) << error;
		RecordProperty ("screenshot", path);
	}

	// The title and subtitle in the header: text shows best whether it was drawn at the display's
	// pixels or enlarged from fewer.
	const auto native = drawnOffscreen (scale (), error);
	ASSERT_TRUE (native) << error;
	const auto small = drawnOffscreen (1., error);
	ASSERT_TRUE (small) << error;
	long toNative = 0, toEnlarged = 0, pixels = 0;
	for (int y = scaled (10., scale ()); y < scaled (42., scale ()); ++y)
		for (int x = scaled (16., scale ()); x < scaled (432., scale ()); ++x, ++pixels)
		{
			toNative += channelDistance (shown->pixel (x, y), native->getPixel (x, y) & 0xffffffu);
			toEnlarged += channelDistance (shown->pixel (x, y), enlargedPixel (*small, scale (), x, y) & 0xffffffu);
		}
	RecordProperty ("distance_to_native", std::to_string (toNative));
	RecordProperty ("distance_to_enlarged", std::to_string (toEnlarged));
	std::printf ("header text, %ld pixels: distance to the drawing at %.2fx %ld, to the 1x drawing enlarged %ld\n",
	             pixels, scale (), toNative, toEnlarged);
	EXPECT_LT (toNative * 4, toEnlarged) << "the editor looks enlarged, not drawn at the display's scale";
}

TEST_F (EditorAtTheDisplaysDpi, TheHostsScaleWins)
{
	// Set before attaching: the window's own DPI is not taken.
	openWithHostScale (1.f);
	expectSize (1.);
	session.reset ();
	view = nullptr;

	// Set after attaching: the editor and the host's window take it.
	openEditor ();
	expectSize (scale ());
	FUnknownPtr<IPlugViewContentScaleSupport> scaling (view);
	ASSERT_TRUE (scaling);
	ASSERT_EQ (scaling->setContentScaleFactor (1.25f), kResultTrue);
	session->serveUntilQuiet ();
	expectSize (1.25);
}

} // namespace
