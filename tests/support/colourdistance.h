// How far apart two 0xRRGGBB colours are, for comparing pictures that may differ by rounding.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace QXTest {

// The largest difference of the two colours' red, green or blue.
inline int channelDistance (uint32_t a, uint32_t b)
{
	int worst = 0;
	for (int shift : {0, 8, 16})
		worst = std::max (worst,
		                  std::abs (static_cast<int> ((a >> shift) & 0xff) - static_cast<int> ((b >> shift) & 0xff)));
	return worst;
}

} // namespace QXTest
