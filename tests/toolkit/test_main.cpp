// Test entry: runs the tests, then empties the graphics libraries' caches so that a leak checker
// reports only the project's own leaks.
#include "platform/graphics.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
	::testing::InitGoogleTest (&argc, argv);
	int result = RUN_ALL_TESTS ();
	VSTGUI::Platform::releaseGraphicsCaches ();
	return result;
}
