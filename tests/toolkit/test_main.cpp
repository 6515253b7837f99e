// Test entry: runs the tests, then empties the graphics libraries' caches so that a leak checker
// reports only the project's own leaks.
#include <cairo/cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

int main (int argc, char** argv)
{
	::testing::InitGoogleTest (&argc, argv);
	int result = RUN_ALL_TESTS ();
	cairo_debug_reset_static_data ();
	FcFini ();
	return result;
}
