// qx_crossdraw: the editor drawn offscreen from the shipped UI description, so that the Windows
// drawing side (Direct2D, DirectWrite) can be compared with the Linux one (cairo).
//
//   qx_crossdraw render UI_DESCRIPTION PREFIX   writes PREFIX.png and PREFIX.views (every view's
//                                               class and rectangle in frame coordinates)
//   qx_crossdraw compare PREFIX1 PREFIX2        exit 0 when the two agree, 1 with what differs
//
// The views must lie in exactly the same rectangles: layout is shared code and must not depend
// on the platform. The pixels cannot be identical, because the font rasterisers differ (glyph
// outlines, hinting and antialiasing of FreeType against DirectWrite's) and so do the shapes'
// antialiased edges. The comparison therefore works at three scales:
//   - every view's mean colour over its rectangle within kViewTolerance per channel: the same text
//     rasterised differently covers about as much of its label (measured: within 3 levels under
//     Wine, whose Direct2D does not antialias shapes), while a label that is missing, in another
//     colour or size, or a control drawn in another state moves its mean by tens of levels (a
//     band's value box, 36 x 12 pixels, holds about 55 pixels' worth of ink at a contrast near 200:
//     about 25 levels);
//   - every 8 x 8 block's mean colour within kBlockTolerance per channel: text moved by a few pixels
//     shifts its blocks' means by half the text's contrast, while glyphs placed a pixel apart by
//     different hinting move a block of the 21-pixel bold title by up to 26 levels;
//   - at least kMatchingShare of all pixels within kPixelTolerance per channel: fills, gradients,
//     lines and the curve agree except at antialiased edges and inside glyphs.
#include "source/plugcatalogue.h"
#include "source/plugcontroller.h"

#include "lib/cframe.h"
#include "platform/graphics.h"
#include "vst3/vst3editor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int kBlock = 8;
constexpr int kViewTolerance = 6;
constexpr int kBlockTolerance = 40;
constexpr int kPixelTolerance = 24;
constexpr double kMatchingShare = 0.95;

// Some bands away from 0 dB, so that the curve, the sliders and their values are not all alike.
constexpr struct
{
	ParamID id;
	double decibels;
} kBands[] = {{3, 9.}, {9, -6.}, {16, 6.}, {22, -12.}, {28, 3.5}};

void listViews (const VSTGUI::CFrame& frame, std::ostream& out)
{
	std::vector<VSTGUI::CView*> views;
	frame.getChildViewsOfType<VSTGUI::CView> (views, true);
	for (VSTGUI::CView* view : views)
	{
		VSTGUI::CRect r = view->getViewSize ();
		VSTGUI::CPoint origin = r.getTopLeft ();
		view->localToFrame (origin);
		r.moveTo (origin.x, origin.y);
		out << typeid (*view).name () << ' ' << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << '\n';
	}
}

int render (const std::string& description, const std::string& prefix)
{
	auto controller = owned (new PlugController);
	if (controller->initialize (nullptr) != kResultOk)
	{
		std::cerr << "qx_crossdraw: the controller does not initialise\n";
		return 1;
	}
	for (const auto& band : kBands)
		controller->setParamNormalized (band.id, Catalogue::toNormalised (band.id, band.decibels));
	int result = 1;
	{
		auto editor = owned (controller->createEditor (description.c_str ()));
		std::string error;
		if (!editor->createFrame ())
			std::cerr << "qx_crossdraw: " << editor->getError () << "\n";
		else if (!editor->getFrame ()->renderToPNG (prefix + ".png", 1., &error))
			std::cerr << "qx_crossdraw: " << error << "\n";
		else
		{
			std::ofstream views (prefix + ".views", std::ios::binary);
			listViews (*editor->getFrame (), views);
			result = views ? 0 : 1;
		}
	}
	controller->terminate ();
	return result;
}

std::string readText (const std::string& path)
{
	std::ifstream in (path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf ();
	return text.str ();
}

int channel (uint32_t pixel, int shift)
{
	return static_cast<int> ((pixel >> shift) & 0xffu);
}

int compare (const std::string& prefixA, const std::string& prefixB)
{
	int failures = 0;
	const std::string viewsA = readText (prefixA + ".views");
	const std::string viewsB = readText (prefixB + ".views");
	if (viewsA.empty () || viewsA != viewsB)
	{
		std::cout << "the views' rectangles differ (" << prefixA << ".views, " << prefixB << ".views)\n";
		++failures;
	}

	std::string error;
	// Drawing each PNG into an image gives both the same pixel layout.
	auto load = [&] (const std::string& path) -> std::unique_ptr<VSTGUI::Platform::IImage> {
		auto bitmap = VSTGUI::Platform::loadPNG (path, &error);
		if (!bitmap)
			return nullptr;
		return VSTGUI::Platform::renderImage (
		    bitmap->getWidth (), bitmap->getHeight (), 1., [&] (VSTGUI::Platform::IGraphicsContext& context) {
			    context.drawBitmap (*bitmap, VSTGUI::CRect (0, 0, bitmap->getWidth (), bitmap->getHeight ()),
			                        VSTGUI::CPoint (), 1.f);
		    });
	};
	auto a = load (prefixA + ".png");
	auto b = load (prefixB + ".png");
	if (!a || !b)
	{
		std::cout << error << "\n";
		return 1;
	}
	if (a->getWidth () != b->getWidth () || a->getHeight () != b->getHeight ())
	{
		std::cout << "the pictures' sizes differ\n";
		return 1;
	}

	const int w = a->getWidth ();
	const int h = a->getHeight ();

	// Each view's mean colour.
	int worstView = 0;
	std::string worstViewLine;
	std::istringstream lines (viewsA);
	for (std::string line; std::getline (lines, line);)
	{
		std::istringstream fields (line);
		std::string name;
		double left = 0., top = 0., right = 0., bottom = 0.;
		if (!(fields >> name >> left >> top >> right >> bottom))
			continue;
		long sums[2][3] = {};
		long n = 0;
		for (int y = std::max (0, static_cast<int> (top)); y < std::min (h, static_cast<int> (bottom)); ++y)
			for (int x = std::max (0, static_cast<int> (left)); x < std::min (w, static_cast<int> (right)); ++x, ++n)
				for (int ch = 0; ch < 3; ++ch)
				{
					sums[0][ch] += channel (a->getPixel (x, y), 8 * ch);
					sums[1][ch] += channel (b->getPixel (x, y), 8 * ch);
				}
		for (int ch = 0; n > 0 && ch < 3; ++ch)
		{
			const int difference = static_cast<int> (std::abs (sums[0][ch] - sums[1][ch]) / n);
			if (difference > worstView)
			{
				worstView = difference;
				worstViewLine = line;
			}
		}
	}
	std::printf ("largest difference of a view's mean colour %d (at most %d): %s\n", worstView, kViewTolerance,
	             worstViewLine.c_str ());
	if (worstView > kViewTolerance)
		++failures;

	long matching = 0;
	int worstBlock = 0;
	int worstX = 0, worstY = 0;
	for (int by = 0; by < h; by += kBlock)
		for (int bx = 0; bx < w; bx += kBlock)
		{
			long sums[2][3] = {};
			int n = 0;
			for (int y = by; y < std::min (h, by + kBlock); ++y)
				for (int x = bx; x < std::min (w, bx + kBlock); ++x, ++n)
				{
					const uint32_t pa = a->getPixel (x, y);
					const uint32_t pb = b->getPixel (x, y);
					int worstChannel = 0;
					for (int c = 0; c < 3; ++c)
					{
						sums[0][c] += channel (pa, 8 * c);
						sums[1][c] += channel (pb, 8 * c);
						worstChannel = std::max (worstChannel, std::abs (channel (pa, 8 * c) - channel (pb, 8 * c)));
					}
					matching += worstChannel <= kPixelTolerance;
				}
			for (int c = 0; c < 3; ++c)
			{
				const int difference = static_cast<int> (std::abs (sums[0][c] - sums[1][c]) / n);
				if (difference > worstBlock)
				{
					worstBlock = difference;
					worstX = bx;
					worstY = by;
				}
			}
		}
	const double share = static_cast<double> (matching) / (static_cast<double> (w) * h);
	std::printf ("largest block difference %d at (%d, %d) (at most %d); pixels within %d: %.4f (at least %.2f)\n",
	             worstBlock, worstX, worstY, kBlockTolerance, kPixelTolerance, share, kMatchingShare);
	if (worstBlock > kBlockTolerance)
		++failures;
	if (share < kMatchingShare)
		++failures;
	return failures == 0 ? 0 : 1;
}

} // namespace

int main (int argc, char** argv)
{
	const std::string command = argc > 1 ? argv[1] : "";
	int result = 2;
	if (command == "render" && argc == 4)
		result = render (argv[2], argv[3]);
	else if (command == "compare" && argc == 4)
		result = compare (argv[2], argv[3]);
	else
		std::cerr << "usage: qx_crossdraw render UI_DESCRIPTION PREFIX | compare PREFIX1 PREFIX2\n";
	VSTGUI::Platform::releaseGraphicsCaches ();
	return result;
}
