// Shared by the tests that need a real X server: skipping without one, reading pixels.
#pragma once

#include <cairo/cairo.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace QXTest {

inline bool haveDisplay ()
{
	const char* display = std::getenv ("DISPLAY");
	return display && *display;
}

#define QX_SKIP_WITHOUT_DISPLAY()                                \
	do                                                           \
	{                                                            \
		if (!::QXTest::haveDisplay ())                           \
			GTEST_SKIP () << "no X server (DISPLAY is not set)"; \
	} while (0)

inline uint32_t pixelAt (cairo_surface_t* image, int x, int y)
{
	const unsigned char* row = cairo_image_surface_get_data (image) + y * cairo_image_surface_get_stride (image);
	return reinterpret_cast<const uint32_t*> (row)[x] & 0xffffffu;
}

} // namespace QXTest
