// The samples of a WAV file as bytes, for comparing two renders: the files' other chunks may
// differ, such as the PEAK chunk of float files, which carries the second it was written.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace QXTest {

// The bytes of a WAV file's "data" chunk, empty when it has none.
inline std::string wavSamples (const std::string& file)
{
	size_t at = 12; // after "RIFF", the size and "WAVE"
	while (at + 8 <= file.size ())
	{
		const auto byte = [&file] (size_t i) { return static_cast<uint32_t> (static_cast<unsigned char> (file[i])); };
		const uint32_t size = byte (at + 4) | byte (at + 5) << 8 | byte (at + 6) << 16 | byte (at + 7) << 24;
		if (file.compare (at, 4, "data") == 0)
			return file.substr (at + 8, std::min<size_t> (size, file.size () - at - 8));
		at += 8 + size + (size & 1u);
	}
	return {};
}

} // namespace QXTest
