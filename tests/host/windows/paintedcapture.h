// What a captured editor window shows when the editor painted it: no corner or the middle left in
// the host's background, and not one flat colour (the title, the panels and the sliders differ).
#pragma once

#include "hostwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace QXTest {

// The colour the test hosts fill their windows with.
constexpr uint32_t kHostBackground = 0x202020u;

inline void expectPaintedEditor (const QXHost::Capture& image)
{
	for (auto [x, y] : {std::pair {5, 5},
	                    {image.width - 5, 5},
	                    {5, image.height - 5},
	                    {image.width - 5, image.height - 5},
	                    {image.width / 2, image.height / 2}})
		EXPECT_NE (image.pixel (x, y), kHostBackground) << x << "," << y;
	std::vector<uint32_t> colours;
	for (int y = 0; y < image.height; y += 7)
		for (int x = 0; x < image.width; x += 7)
			if (std::find (colours.begin (), colours.end (), image.pixel (x, y)) == colours.end ())
				colours.push_back (image.pixel (x, y));
	EXPECT_GT (colours.size (), 20u);
}

} // namespace QXTest
