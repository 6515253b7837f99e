// The drawing seam on its own (cairo on Linux, Direct2D, DirectWrite and WIC on Windows): the same
// pictures give the same pixels on both, up to antialiasing, which each library computes its own way
// (and Wine's Direct2D not at all for shapes): probes on edges have tolerances, the others none.
#include "lib/cfont.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace VSTGUI;
using Platform::IGraphicsContext;
using ImagePtr = std::unique_ptr<Platform::IImage>;
using Draw = std::function<void (IGraphicsContext&)>;

// The folder for files the tests write, fixed when the tests are built.
const std::string outputDir = QX_TEST_OUTPUT_DIR;

constexpr CColor shade (0x20, 0x40, 0x80);
// The same colour as a pixel: alpha in the top byte, then red, green and blue, so opaque shade is
// alpha 0xff over 0x20, 0x40, 0x80.
constexpr uint32_t shadePixel = 0xff204080;

std::string hex (uint32_t pixel)
{
	// "0x" plus eight hex digits and the terminating null fits in 11 bytes.
	char text[12];
	std::snprintf (text, sizeof (text), "0x%08x", pixel);
	return text;
}

int channel (uint32_t pixel, int i)
{
	// Byte 0 is blue, 1 green, 2 red and 3 alpha, matching the pixel layout above.
	return static_cast<int> ((pixel >> (8 * i)) & 0xff);
}

int alpha (uint32_t pixel)
{
	return channel (pixel, 3);
}

// Every channel of the pixel within tolerance of the expected one.
bool near (uint32_t pixel, uint32_t expected, int tolerance)
{
	// Each of the four bytes is compared on its own, so a tolerance of 1 allows e.g. 0x7f against
	// 0x80 in any channel.
	for (int i = 0; i < 4; ++i)
		if (std::abs (channel (pixel, i) - channel (expected, i)) > tolerance)
			return false;
	return true;
}

ImagePtr render (int width, int height, double scale, const Draw& draw)
{
	std::string error;
	auto image = Platform::renderImage (width, height, scale, draw, &error);
	// EXPECT rather than ASSERT so the test goes on; callers must check for null themselves.
	EXPECT_TRUE (image) << error;
	if (image)
	{
		EXPECT_EQ (image->getWidth (), width);
		EXPECT_EQ (image->getHeight (), height);
	}
	return image;
}

// The smallest rectangle around the pixels with any coverage (empty when there are none).
struct Ink
{
	int left {0}, top {0}, right {0}, bottom {0};
	int pixels {0};
};

Ink findInk (const Platform::IImage& image)
{
	// Left and top start at the far edge and right and bottom at 0, so the first inked pixel sets
	// all four; with no ink, left > right marks the result empty.
	Ink ink {image.getWidth (), image.getHeight (), 0, 0, 0};
	for (int y = 0; y < image.getHeight (); ++y)
		for (int x = 0; x < image.getWidth (); ++x)
			if (alpha (image.getPixel (x, y)) > 0)
			{
				++ink.pixels;
				ink.left = std::min (ink.left, x);
				ink.top = std::min (ink.top, y);
				// Right and bottom are exclusive: ink only in column 7 gives left 7, right 8.
				ink.right = std::max (ink.right, x + 1);
				ink.bottom = std::max (ink.bottom, y + 1);
			}
	return ink;
}

struct Probe
{
	int x, y;
	uint32_t expected;
	// Per channel; where an edge crosses the pixel, the libraries' antialiasing differs a little.
	int tolerance;
};

struct Picture
{
	const char* name;
	int width, height;
	double scale;
	Draw draw;
	std::vector<Probe> probes;
	// Where ink may be (in pixels); nothing outside. Empty: not checked.
	CRect inkBounds;
};

void checkPicture (const Picture& picture)
{
	// Every failure below names the picture it came from.
	SCOPED_TRACE (picture.name);
	auto image = render (picture.width, picture.height, picture.scale, picture.draw);
	ASSERT_TRUE (image);
	for (const Probe& probe : picture.probes)
	{
		const uint32_t pixel = image->getPixel (probe.x, probe.y);
		EXPECT_TRUE (near (pixel, probe.expected, probe.tolerance))
		    << "at (" << probe.x << ", " << probe.y << "): " << hex (pixel) << ", expected " << hex (probe.expected);
	}
	// The bounds check is skipped for pictures that give no bounds, such as full-image translucent
	// fills.
	if (picture.inkBounds.isEmpty ())
		return;
	// A picture with no ink at all passes these four checks, because the empty result has right
	// and bottom at 0; only the probes catch missing ink.
	const Ink found = findInk (*image);
	EXPECT_GE (found.left, picture.inkBounds.left);
	EXPECT_GE (found.top, picture.inkBounds.top);
	EXPECT_LE (found.right, picture.inkBounds.right);
	EXPECT_LE (found.bottom, picture.inkBounds.bottom);
}

TEST (Graphics, FillsClipsAndTransforms)
{
	// Rectangles include their left and top edges but not their right and bottom ones: (2, 2, 8,
	// 8) covers pixels 2 to 7, so probes at 7 are filled and probes at 8 are empty.
	const std::vector<Picture> pictures {
	    {"a filled rectangle covers its pixels exactly",
	     10,
	     10,
	     1.,
	     [] (IGraphicsContext& c) { c.fillRoundRect (CRect (2, 2, 8, 8), 0., shade); },
	     {{2, 2, shadePixel, 0},
	      {7, 7, shadePixel, 0},
	      {5, 5, shadePixel, 0},
	      {1, 5, 0, 0},
	      {8, 5, 0, 0},
	      {5, 1, 0, 0}},
	     CRect (2, 2, 8, 8)},
	    {"a clip cuts the fill",
	     10,
	     10,
	     1.,
	     [] (IGraphicsContext& c) {
		     // Clipping at x = 5 leaves pixels 2 to 4 of the fill.
		     c.clipRect (CRect (0, 0, 5, 10));
		     c.fillRoundRect (CRect (2, 2, 8, 8), 0., shade);
	     },
	     {{4, 4, shadePixel, 0}, {5, 4, 0, 0}},
	     CRect (2, 2, 5, 8)},
	    {"clips intersect",
	     10,
	     10,
	     1.,
	     [] (IGraphicsContext& c) {
		     c.clipRect (CRect (0, 0, 6, 10));
		     // The second clip narrows the first: 0..6 and 4..10 leave 4..6.
		     c.clipRect (CRect (4, 0, 10, 10));
		     c.fillRoundRect (CRect (0, 0, 10, 10), 0., shade);
	     },
	     {{4, 5, shadePixel, 0}, {5, 5, shadePixel, 0}},
	     CRect (4, 0, 6, 10)},
	    {"translations move what follows and add up",
	     10,
	     10,
	     1.,
	     [] (IGraphicsContext& c) {
		     c.translate (3, 0);
		     // The two translations add up to (3, 1), moving the 2 x 2 square to pixels 3..4 and
		     // 1..2.
		     c.translate (0, 1);
		     c.fillRoundRect (CRect (0, 0, 2, 2), 0., shade);
	     },
	     {{3, 1, shadePixel, 0}, {4, 2, shadePixel, 0}},
	     CRect (3, 1, 5, 3)},
	    {"a clip is in the translated space",
	     10,
	     10,
	     1.,
	     [] (IGraphicsContext& c) {
		     c.translate (4, 4);
		     // The clip is given after the translation, so it covers pixels (4, 4) to (6, 6) and
		     // the oversized fill shows only there.
		     c.clipRect (CRect (0, 0, 2, 2));
		     c.fillRoundRect (CRect (-10, -10, 20, 20), 0., shade);
	     },
	     {{4, 4, shadePixel, 0}, {5, 5, shadePixel, 0}},
	     CRect (4, 4, 6, 6)},
	    {"restore undoes the clip and the translation since save",
	     10,
	     10,
	     1.,
	     [] (IGraphicsContext& c) {
		     c.save ();
		     c.clipRect (CRect (0, 0, 1, 1));
		     c.translate (5, 5);
		     // After restore, neither the one-pixel clip nor the translation by 5 applies, so the
		     // square lands at (2, 2).
		     c.restore ();
		     c.fillRoundRect (CRect (2, 2, 4, 4), 0., shade);
	     },
	     {{2, 2, shadePixel, 0}, {3, 3, shadePixel, 0}},
	     CRect (2, 2, 4, 4)},
	    {"an inner restore keeps the outer clip",
	     10,
	     10,
	     1.,
	     [] (IGraphicsContext& c) {
		     c.save ();
		     c.clipRect (CRect (0, 0, 5, 10));
		     c.save ();
		     c.clipRect (CRect (0, 0, 2, 10));
		     // The inner restore removes only the clip at 2; the clip at 5 set before the inner
		     // save still cuts the fill.
		     c.restore ();
		     c.fillRoundRect (CRect (0, 0, 10, 10), 0., shade);
		     c.restore ();
	     },
	     {{3, 5, shadePixel, 0}, {4, 9, shadePixel, 0}},
	     CRect (0, 0, 5, 10)},
	    {"a translucent fill is premultiplied",
	     4,
	     4,
	     1.,
	     [] (IGraphicsContext& c) { c.fillRoundRect (CRect (0, 0, 4, 4), 0., CColor (255, 0, 0, 128)); },
	     {{1, 1, 0x80800000, 1}},
	     {}},
	    {"a translucent fill blends with what is below",
	     4,
	     4,
	     1.,
	     [] (IGraphicsContext& c) {
		     // Red 255 at alpha 128 is stored premultiplied: 255 * 128 / 255 = 128, so red and
		     // alpha are both 0x80.
		     c.fillRoundRect (CRect (0, 0, 4, 4), 0., kWhiteCColor);
		     // Black at alpha 128 over white leaves 255 * (255 - 128) / 255 = 127, i.e. 0x7f in
		     // each colour channel.
		     c.fillRoundRect (CRect (0, 0, 4, 4), 0., CColor (0, 0, 0, 128));
	     },
	     {{1, 1, 0xff7f7f7f, 1}},
	     {}},
	    {"scale 2 doubles the pixels",
	     10,
	     10,
	     2.,
	     [] (IGraphicsContext& c) { c.fillRoundRect (CRect (1, 1, 2, 2), 0., shade); },
	     {{2, 2, shadePixel, 0}, {3, 3, shadePixel, 0}},
	     CRect (2, 2, 4, 4)},
	};
	for (const Picture& picture : pictures)
		checkPicture (picture);
}

TEST (Graphics, DrawsShapes)
{
	const std::vector<Picture> pictures {
	    {"rounded corners leave the corner pixels empty",
	     10,
	     10,
	     1.,
	     [] (IGraphicsContext& c) { c.fillRoundRect (CRect (0, 0, 10, 10), 4., shade); },
	     {{0, 0, 0, 0}, {9, 9, 0, 0}, {5, 5, shadePixel, 0}, {5, 0, shadePixel, 0}, {0, 5, shadePixel, 0}},
	     CRect (0, 0, 10, 10)},
	    {"a stroke is centred on the outline",
	     10,
	     10,
	     1.,
	     [] (IGraphicsContext& c) { c.strokeRoundRect (CRect (2, 2, 8, 8), 0., shade, 2.); },
	     {{1, 5, shadePixel, 0},
	      {2, 5, shadePixel, 0},
	      {3, 5, 0, 0},
	      {5, 5, 0, 0},
	      {7, 5, shadePixel, 0},
	      {8, 5, shadePixel, 0},
	      {5, 1, shadePixel, 0}},
	     CRect (1, 1, 9, 9)},
	    {"a rounded stroke is centred on the outline",
	     12,
	     12,
	     1.,
	     [] (IGraphicsContext& c) { c.strokeRoundRect (CRect (2, 2, 10, 10), 3., shade, 2.); },
	     {{1, 6, shadePixel, 0}, {2, 6, shadePixel, 0}, {3, 6, 0, 0}, {6, 6, 0, 0}, {1, 1, 0, 0}},
	     CRect (1, 1, 11, 11)},
	    {"an ellipse lies inside its rectangle",
	     12,
	     12,
	     1.,
	     [] (IGraphicsContext& c) { c.fillEllipse (CRect (1, 1, 11, 11), shade); },
	     {{6, 6, shadePixel, 0}, {1, 6, shadePixel, 16}, {6, 1, shadePixel, 16}, {1, 1, 0, 0}, {10, 10, 0, 0}},
	     CRect (1, 1, 11, 11)},
	    {"an ellipse's stroke is centred on its outline",
	     12,
	     12,
	     1.,
	     [] (IGraphicsContext& c) { c.strokeEllipse (CRect (1, 1, 11, 11), shade, 2.); },
	     {{0, 6, shadePixel, 16}, {1, 6, shadePixel, 16}, {2, 6, 0, 16}, {6, 6, 0, 0}, {11, 6, shadePixel, 16}},
	     CRect (0, 0, 12, 12)},
	    // The corner at (10, 10) turns left; its outer quarter is the square (10, 10, 13, 13). A round
	    // join fills the quarter disc of radius 3 in it: pixel (11, 11) wholly, pixel (12, 12) hardly
	    // (a miter fills both, a bevel half of the first).
	    {"a polyline has flat ends and round joins",
	     16,
	     16,
	     1.,
	     [] (IGraphicsContext& c) {
		     // The stroke is 6 wide, so the horizontal segment covers y 7 to 13 (pixels 7 to 12)
		     // and the vertical one x 7 to 13; the flat ends stop at (2, 10) and (10, 2), leaving
		     // pixels (1, 10) and (10, 1) empty.
		     c.strokePolyline ({CPoint (2, 10), CPoint (10, 10), CPoint (10, 2)}, shade, 6.);
	     },
	     {{5, 7, shadePixel, 0},
	      {5, 12, shadePixel, 0},
	      {5, 6, 0, 0},
	      {5, 13, 0, 0},
	      {7, 4, shadePixel, 0},
	      {12, 4, shadePixel, 0},
	      {6, 4, 0, 0},
	      {1, 10, 0, 0},
	      {10, 1, 0, 0},
	      {11, 11, shadePixel, 2},
	      {12, 12, 0, 16}},
	     CRect (2, 2, 13, 13)},
	    {"a gradient runs from the top colour to the bottom one",
	     10,
	     100,
	     1.,
	     [] (IGraphicsContext& c) {
		     // The 4-pixel corner radius leaves the corner pixels (0, 0) and (9, 99) empty.
		     c.fillRoundRectGradient (CRect (0, 0, 10, 100), 4., CColor (255, 0, 0), CColor (0, 0, 255));
	     },
	     // The first and last rows are half a percent into the gradient; the middle is half each.
	     {{5, 0, 0xffff0000, 4}, {5, 99, 0xff0000ff, 4}, {5, 50, 0xff7f007f, 4}, {0, 0, 0, 0}, {9, 99, 0, 0}},
	     CRect (0, 0, 10, 100)},
	};
	for (const Picture& picture : pictures)
		checkPicture (picture);
}

// Writes a 4 x 4 bitmap of four 2 x 2 quarters (red, green; blue, translucent shade) as PNG and reads
// it back.
std::shared_ptr<Platform::IBitmap> quarters ()
{
	auto image = render (4, 4, 1., [] (IGraphicsContext& c) {
		c.fillRoundRect (CRect (0, 0, 2, 2), 0., CColor (255, 0, 0));
		c.fillRoundRect (CRect (2, 0, 4, 2), 0., CColor (0, 255, 0));
		c.fillRoundRect (CRect (0, 2, 2, 4), 0., CColor (0, 0, 255));
		// Alpha 128 premultiplies shade to 0x10, 0x20, 0x40, which the bitmap tests expect within
		// 1.
		c.fillRoundRect (CRect (2, 2, 4, 4), 0., CColor (0x20, 0x40, 0x80, 128));
	});
	const std::string path = outputDir + "/graphics_quarters.png";
	std::string error;
	// An image that failed to render is reported by render itself; this reports a failed write
	// with the writer's message.
	if (!image || !image->writePNG (path, &error))
	{
		ADD_FAILURE () << error;
		return nullptr;
	}
	// The bitmap is only as good as the PNG round trip, so the bitmap tests cover both writing and
	// reading.
	auto bitmap = Platform::loadPNG (path, &error);
	EXPECT_TRUE (bitmap) << error;
	return bitmap;
}

// A side that fills many rectangles at once fills them as one by one: translucent columns on
// whole pixels that meet without overlapping, some a pixel wide or high, over an opaque ground.
TEST (Graphics, RectanglesFilledAtOnceLookAsFilledOneByOne)
{
	std::vector<CRect> columns;
	// Twenty 2-pixel columns from x = 0 to 40 that meet without overlapping, with tops (x * 7) %
	// 13, e.g. 5 for the column at x = 10.
	for (int x = 0; x < 40; x += 2)
		columns.emplace_back (x, (x * 7) % 13, x + 2, 20);
	// A single pixel apart from the others, one pixel wide and high.
	columns.emplace_back (41, 3, 42, 4);
	const CColor translucent (64, 156, 255, 76);
	for (double scale : {1., 2.})
	{
		auto drawWith = [&] (bool atOnce) {
			return render (static_cast<int> (44 * scale), static_cast<int> (24 * scale), scale,
			               [&] (IGraphicsContext& c) {
				               c.fillRoundRect (CRect (0, 0, 44, 24), 0., shade);
				               if (atOnce)
					               c.fillRects (columns, translucent);
				               else
					               c.IGraphicsContext::fillRects (columns, translucent);
			               });
		};
		const ImagePtr atOnce = drawWith (true);
		const ImagePtr oneByOne = drawWith (false);
		ASSERT_TRUE (atOnce && oneByOne);
		int different = 0;
		for (int y = 0; y < atOnce->getHeight (); ++y)
			for (int x = 0; x < atOnce->getWidth (); ++x)
				different += atOnce->getPixel (x, y) != oneByOne->getPixel (x, y);
		EXPECT_EQ (different, 0) << "scale " << scale;
		// Inside the column from x = 10 (top 5).
		EXPECT_NE (atOnce->getPixel (static_cast<int> (11 * scale), static_cast<int> (15 * scale)), shadePixel)
		    << "the columns were filled, scale " << scale;
	}
}

TEST (Graphics, DrawsBitmapsReadFromPNG)
{
	auto bitmap = quarters ();
	ASSERT_TRUE (bitmap);
	EXPECT_EQ (bitmap->getWidth (), 4);
	EXPECT_EQ (bitmap->getHeight (), 4);
	const Platform::IBitmap& b = *bitmap;
	// Premultiplying rounds on reading the PNG: within 1.
	const std::vector<Picture> pictures {
	    {"the whole bitmap at the rectangle's corner",
	     10,
	     10,
	     1.,
	     [&] (IGraphicsContext& c) { c.drawBitmap (b, CRect (3, 3, 7, 7), CPoint (0, 0), 1.f); },
	     {{3, 3, 0xffff0000, 0}, {5, 4, 0xff00ff00, 0}, {4, 5, 0xff0000ff, 0}, {6, 6, 0x80102040, 1}},
	     CRect (3, 3, 7, 7)},
	    {"the offset picks a part and the rectangle clips it",
	     10,
	     10,
	     1.,
	     [&] (IGraphicsContext& c) { c.drawBitmap (b, CRect (3, 3, 5, 5), CPoint (2, 0), 1.f); },
	     {{3, 3, 0xff00ff00, 0}, {4, 4, 0xff00ff00, 0}},
	     CRect (3, 3, 5, 5)},
	    {"alpha 0.5 halves every pixel",
	     10,
	     10,
	     1.,
	     [&] (IGraphicsContext& c) { c.drawBitmap (b, CRect (3, 3, 7, 7), CPoint (0, 0), 0.5f); },
	     {{3, 3, 0x80800000, 1}, {5, 4, 0x80008000, 1}, {6, 6, 0x40081020, 1}},
	     CRect (3, 3, 7, 7)},
	    {"a translated bitmap",
	     10,
	     10,
	     1.,
	     [&] (IGraphicsContext& c) {
		     c.translate (4, 1);
		     // The translation by (4, 1) places the bitmap's top-left at pixel (4, 1).
		     c.drawBitmap (b, CRect (0, 0, 4, 4), CPoint (0, 0), 1.f);
	     },
	     {{4, 1, 0xffff0000, 0}, {4, 3, 0xff0000ff, 0}},
	     CRect (4, 1, 8, 5)},
	    // At scale 2 the libraries interpolate; away from the quarters' edges the colours are exact
	    // but for rounding.
	    {"a bitmap scales with the context",
	     12,
	     12,
	     2.,
	     [&] (IGraphicsContext& c) { c.drawBitmap (b, CRect (1, 1, 5, 5), CPoint (0, 0), 1.f); },
	     {{3, 3, 0xffff0000, 2}, {8, 3, 0xff00ff00, 2}, {3, 8, 0xff0000ff, 2}},
	     CRect (2, 2, 10, 10)},
	};
	for (const Picture& picture : pictures)
		checkPicture (picture);
}

TEST (Graphics, PNGFailuresSayWhy)
{
	auto image = render (16, 16, 1., [] (IGraphicsContext& c) { c.fillEllipse (CRect (0, 0, 16, 16), shade); });
	ASSERT_TRUE (image);
	// The folder does not exist, so writing must fail and the message must name the path.
	const std::string unwritable = outputDir + "/no_such_folder/image.png";
	std::string error;
	EXPECT_FALSE (image->writePNG (unwritable, &error));
	EXPECT_NE (error.find (unwritable), std::string::npos) << error;

	const std::string notPNG = outputDir + "/graphics_not_a.png";
	std::ofstream (notPNG) << "plain text, not an image\n";
	// A PNG file cut off in its image data: the header reads, the pixels do not.
	const std::string whole = outputDir + "/graphics_whole.png";
	const std::string truncated = outputDir + "/graphics_truncated.png";
	ASSERT_TRUE (image->writePNG (whole, &error)) << error;
	std::ifstream in (whole, std::ios::binary);
	const std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
	// Half the bytes of a valid PNG.
	std::ofstream (truncated, std::ios::binary) << bytes.substr (0, bytes.size () / 2);
	// A missing file, a text file and the truncated PNG: each must fail to load, and the message
	// must name the file.
	for (const std::string& path : {outputDir + "/no_such_file.png", notPNG, truncated})
	{
		SCOPED_TRACE (path);
		error.clear ();
		EXPECT_EQ (Platform::loadPNG (path, &error), nullptr);
		EXPECT_NE (error.find (path), std::string::npos) << error;
	}
}

// A picture of most of what the seam draws, written as graphics_sampler.png in the test's folder
// (to look at), read back and drawn again: the same pixels.
TEST (Graphics, PictureSurvivesPNG)
{
	// Drawn at scale 2, so its 160 x 60 units fill 320 x 120 pixels.
	auto image = render (320, 120, 2., [] (IGraphicsContext& c) {
		c.fillRoundRectGradient (CRect (0, 0, 160, 60), 8., CColor (0x30, 0x30, 0x38), CColor (0x10, 0x10, 0x14));
		c.strokeRoundRect (CRect (4, 4, 156, 56), 6., CColor (0x90, 0xa0, 0xb0), 1.);
		c.fillEllipse (CRect (10, 10, 30, 30), CColor (0xe0, 0x60, 0x20));
		c.strokeEllipse (CRect (12, 34, 28, 50), CColor (0x40, 0xc0, 0x60, 0xc0), 2.);
		c.strokePolyline ({CPoint (36, 50), CPoint (60, 20), CPoint (84, 44), CPoint (150, 14)},
		                  CColor (0x60, 0xc0, 0xff), 3.);
		c.drawText ("Morvane 12 dB", CPoint (36, 30), {"DejaVu Sans", 14., kBoldFace}, kWhiteCColor, true);
		c.drawText ("Hxg aliased", CPoint (90, 52), {"DejaVu Sans", 10., 0}, CColor (0xff, 0xe0, 0x80), false);
	});
	ASSERT_TRUE (image);
	const std::string path = outputDir + "/graphics_sampler.png";
	std::string error;
	ASSERT_TRUE (image->writePNG (path, &error)) << error;
	auto bitmap = Platform::loadPNG (path, &error);
	ASSERT_TRUE (bitmap) << error;
	ASSERT_EQ (bitmap->getWidth (), 320);
	ASSERT_EQ (bitmap->getHeight (), 120);
	// Drawing at scale 1 maps each bitmap pixel onto one image pixel, so no interpolation blurs
	// the comparison.
	auto again = render (320, 120, 1., [&] (IGraphicsContext& c) {
		c.drawBitmap (*bitmap, CRect (0, 0, 320, 120), CPoint (0, 0), 1.f);
	});
	ASSERT_TRUE (again);
	int different = 0;
	for (int y = 0; y < 120; ++y)
		for (int x = 0; x < 320; ++x)
			different += !near (again->getPixel (x, y), image->getPixel (x, y), 1);
	EXPECT_EQ (different, 0);
}

struct TextCase
{
	std::string family;
	int32_t style;
};

const std::string unknownFamily = "No Such Family 123";

// Normal, bold and italic of a real family, plus a family that does not exist, to cover the
// fallback.
std::vector<TextCase> textCases ()
{
	return {{"DejaVu Sans", kNormalFace},
	        {"DejaVu Sans", kBoldFace},
	        {"DejaVu Sans", kItalicFace},
	        {unknownFamily, kNormalFace},
	        {unknownFamily, kBoldFace | kItalicFace}};
}

ImagePtr renderText (const std::string& text, const CPoint& origin, const Platform::FontSpec& font, bool antialias)
{
	return render (160, 60, 1.,
	               [&] (IGraphicsContext& c) { c.drawText (text, origin, font, kBlackCColor, antialias); });
}

TEST (Graphics, FontMetricsAndWidths)
{
	for (const TextCase& text : textCases ())
	{
		const Platform::FontSpec font {text.family, 20., text.style};
		SCOPED_TRACE (text.family + " style " + std::to_string (text.style));
		// A 1 x 1 image is rendered only to get a context for measuring; its pixels are ignored.
		render (1, 1, 1., [&] (IGraphicsContext& c) {
			const Platform::FontMetrics metrics = c.getFontMetrics (font);
			EXPECT_GT (metrics.descent, 0.);
			EXPECT_GT (metrics.ascent, metrics.descent);
			// At size 20, ascent plus descent must fall between 16 and 30.
			EXPECT_GE (metrics.ascent + metrics.descent, 0.8 * font.size);
			EXPECT_LE (metrics.ascent + metrics.descent, 1.5 * font.size);

			const double one = c.getTextWidth ("Hxg", font);
			const double four = c.getTextWidth ("HxgHxgHxgHxg", font);
			EXPECT_GT (one, 0.5 * font.size);
			// Four times as long, but for kerning between the copies.
			EXPECT_NEAR (four, 4. * one, 0.05 * four);
			EXPECT_EQ (c.getTextWidth ("", font), 0.);
		});
	}
	render (1, 1, 1., [&] (IGraphicsContext& c) {
		EXPECT_GT (c.getTextWidth ("Hxg", {"DejaVu Sans", 20., kBoldFace}),
		           c.getTextWidth ("Hxg", {"DejaVu Sans", 20., kNormalFace}));
		// Twice the size gives twice the width, within one pixel.
		EXPECT_NEAR (c.getTextWidth ("Hxg", {"DejaVu Sans", 40., kNormalFace}),
		             2. * c.getTextWidth ("Hxg", {"DejaVu Sans", 20., kNormalFace}), 1.);
	});
}

TEST (Graphics, TextSitsOnItsBaseline)
{
	const CPoint origin (10, 36);
	for (const TextCase& text : textCases ())
	{
		const Platform::FontSpec font {text.family, 20., text.style};
		SCOPED_TRACE (text.family + " style " + std::to_string (text.style));
		double width = 0.;
		Platform::FontMetrics metrics;
		// Width and metrics come from one context and are checked against ink from another, so
		// both must describe the same font.
		render (1, 1, 1., [&] (IGraphicsContext& c) {
			width = c.getTextWidth ("Hxg", font);
			metrics = c.getFontMetrics (font);
		});
		auto image = renderText ("Hxg", origin, font, true);
		ASSERT_TRUE (image);
		const Ink ink = findInk (*image);
		EXPECT_GT (ink.pixels, 40);
		// H rises most of the ascent above the baseline, g hangs below it; an italic leans a little
		// past the advance.
		EXPECT_GE (ink.left, origin.x - 1);
		EXPECT_LE (ink.right, origin.x + width + 0.2 * font.size);
		EXPECT_GE (ink.top, origin.y - metrics.ascent - 1);
		// At size 20 the H must reach at least 12 pixels above the baseline at y = 36, i.e. its
		// top row is no lower than 24.
		EXPECT_LE (ink.top, origin.y - 0.6 * font.size);
		// The g must hang more than 2 pixels below the baseline.
		EXPECT_GT (ink.bottom, origin.y + 2);
		EXPECT_LE (ink.bottom, origin.y + metrics.descent + 1);
	}
}

// Antialiased text has partly covered pixels; aliased text has none.
TEST (Graphics, TextAntialiasingFollowsTheFlag)
{
	const Platform::FontSpec font {"DejaVu Sans", 14., kNormalFace};
	for (bool antialias : {true, false})
	{
		SCOPED_TRACE (antialias ? "antialiased" : "aliased");
		auto image = renderText ("Morvane 12 dB", CPoint (4, 30), font, antialias);
		ASSERT_TRUE (image);
		int partial = 0;
		for (int y = 0; y < image->getHeight (); ++y)
			for (int x = 0; x < image->getWidth (); ++x)
			{
				const int a = alpha (image->getPixel (x, y));
				// Counts pixels that are neither empty nor fully covered.
				partial += a > 0 && a < 255;
			}
		// Both modes must draw real text, so an empty image cannot pass the aliased case by having
		// no partial pixels.
		EXPECT_GT (findInk (*image).pixels, 60);
		if (antialias)
			EXPECT_GT (partial, 20);
		else
			EXPECT_EQ (partial, 0);
	}
}

TEST (Graphics, UnknownFamilyFallsBackToOneTheSystemHas)
{
	const std::string family = Platform::resolveFontFamily (unknownFamily);
	EXPECT_FALSE (family.empty ());
	EXPECT_NE (family, unknownFamily);
	// The fallback is a family the system has: it stands for itself.
	EXPECT_EQ (Platform::resolveFontFamily (family), family);
	// Text in the unknown family is text in the fallback.
	auto wanted = renderText ("Hxg 42", CPoint (10, 36), {unknownFamily, 20., 0}, true);
	auto fallback = renderText ("Hxg 42", CPoint (10, 36), {family, 20., 0}, true);
	ASSERT_TRUE (wanted && fallback);
	EXPECT_GT (findInk (*wanted).pixels, 40);
	int different = 0;
	for (int y = 0; y < wanted->getHeight (); ++y)
		for (int x = 0; x < wanted->getWidth (); ++x)
			different += wanted->getPixel (x, y) != fallback->getPixel (x, y);
	// Exact match: the unknown family is drawn with the very font it resolves to.
	EXPECT_EQ (different, 0);
}

} // namespace
