// Shared by the tests that need a real X server: skipping without one, and serving a poll loop
// until something has happened.
#pragma once

#include "hostwindow.h"
#include "pollloop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace QXTest {

inline bool haveDisplay ()
{
	const char* display = std::getenv ("DISPLAY");
	return display && *display;
}

#define QX_SKIP_WITHOUT_DISPLAY()                                                                  \
	do                                                                                             \
	{                                                                                              \
		if (!::QXTest::haveDisplay ())                                                             \
			GTEST_SKIP () << "no X server (DISPLAY is not set)";                                   \
	} while (0)

// Serves the loop (and the host window's own events) until the condition holds. The bound only
// keeps a broken test from hanging; it is far above what any run needs.
inline bool serveUntil (QXHost::PollLoop& loop, QXHost::HostWindow* host, const std::function<bool ()>& done)
{
	for (int i = 0; i < 1000; ++i)
	{
		if (host)
			host->handleEvents ();
		if (done ())
			return true;
		loop.runOnce (10);
	}
	return done ();
}

// Serves the loop until nothing has happened for a few rounds in a row.
inline void serveUntilQuiet (QXHost::PollLoop& loop, QXHost::HostWindow* host)
{
	int quietRounds = 0;
	for (int i = 0; i < 1000 && quietRounds < 5; ++i)
	{
		if (host)
			host->handleEvents ();
		quietRounds = loop.runOnce (10) == 0 ? quietRounds + 1 : 0;
	}
}

inline uint32_t pixelAt (cairo_surface_t* image, int x, int y)
{
	const unsigned char* row = cairo_image_surface_get_data (image) + y * cairo_image_surface_get_stride (image);
	return reinterpret_cast<const uint32_t*> (row)[x] & 0xffffffu;
}

} // namespace QXTest
