// Painting into a device context as the Win32 window does in WM_PAINT, here into a memory DC over a
// bitmap whose pixels the test reads.
#include "platform/win32/d2dgraphics.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace VSTGUI;

constexpr uint32_t sentinel = 0x123456;

// A 40 x 30 top-down 32-bit bitmap selected into a memory DC, filled with the sentinel colour.
class MemoryDC
{
public:
	MemoryDC ()
	{
		BITMAPINFO info {};
		info.bmiHeader.biSize = sizeof (info.bmiHeader);
		info.bmiHeader.biWidth = width;
		info.bmiHeader.biHeight = -height;
		info.bmiHeader.biPlanes = 1;
		info.bmiHeader.biBitCount = 32;
		info.bmiHeader.biCompression = BI_RGB;
		dc = CreateCompatibleDC (nullptr);
		bitmap = CreateDIBSection (dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**> (&bits), nullptr, 0);
		if (dc && bitmap)
		{
			previous = SelectObject (dc, bitmap);
			for (int i = 0; i < width * height; ++i)
				bits[i] = sentinel;
		}
	}
	~MemoryDC ()
	{
		if (previous)
			SelectObject (dc, previous);
		if (bitmap)
			DeleteObject (bitmap);
		if (dc)
			DeleteDC (dc);
	}
	MemoryDC (const MemoryDC&) = delete;
	MemoryDC& operator= (const MemoryDC&) = delete;

	bool ready () const { return dc && bitmap && bits; }
	// The colour without the alpha byte, which a window's device context does not keep.
	uint32_t rgb (int x, int y) const
	{
		GdiFlush ();
		return bits[y * width + x] & 0xffffff;
	}

	static constexpr int width = 40;
	static constexpr int height = 30;
	HDC dc {nullptr};

private:
	HBITMAP bitmap {nullptr};
	HGDIOBJ previous {nullptr};
	uint32_t* bits {nullptr};
};

TEST (PaintIntoDC, MapsFrameCoordinatesOntoTheAreaItPaints)
{
	MemoryDC memory;
	ASSERT_TRUE (memory.ready ());
	// The window's pixels (10, 5) to (30, 25), at scale 2: frame (5, 5, 10, 10) is pixels (10, 10, 20, 20).
	const RECT area {10, 5, 30, 25};
	std::string error;
	ASSERT_EQ (Platform::paintIntoDC (
	               memory.dc, area, 2.,
	               [] (Platform::IGraphicsContext& c) {
		               c.fillRoundRect (CRect (5, 5, 10, 10), 0., CColor (0x20, 0x40, 0x80));
	               },
	               &error),
	           Platform::Win32PaintResult::painted)
	    << error;
	const struct
	{
		int x, y;
		uint32_t expected;
	} probes[] {
	    {10, 10, 0x204080}, {19, 19, 0x204080}, {15, 12, 0x204080},                     // drawn
	    {20, 15, 0x000000}, {15, 20, 0x000000}, {29, 24, 0x000000},                     // in the area, not drawn: black
	    {9, 15, sentinel},  {15, 4, sentinel},  {30, 15, sentinel}, {15, 25, sentinel}, // outside the area
	};
	for (const auto& probe : probes)
		EXPECT_EQ (memory.rgb (probe.x, probe.y), probe.expected) << "at (" << probe.x << ", " << probe.y << ")";
}

TEST (PaintIntoDC, PaintsAgainIntoAnotherDC)
{
	// The render target is kept between paints and bound to each paint's DC.
	for (int round = 0; round < 2; ++round)
	{
		MemoryDC memory;
		ASSERT_TRUE (memory.ready ());
		std::string error;
		ASSERT_EQ (Platform::paintIntoDC (
		               memory.dc, RECT {0, 0, MemoryDC::width, MemoryDC::height}, 1.,
		               [&] (Platform::IGraphicsContext& c) {
			               c.fillRoundRect (CRect (0, 0, 4, 4), 0., round == 0 ? kRedCColor : kGreenCColor);
		               },
		               &error),
		           Platform::Win32PaintResult::painted)
		    << error;
		EXPECT_EQ (memory.rgb (1, 1), round == 0 ? 0xff0000u : 0x00ff00u);
	}
}

} // namespace
