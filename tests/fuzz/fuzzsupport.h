// What the fuzz targets share: a host context, streams over raw bytes, and a check that aborts
// with a message (libFuzzer then saves the input that made it).
#pragma once

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace QXFuzz {

using namespace Steinberg;
using namespace Steinberg::Vst;

inline FUnknown* host ()
{
	static HostApplication application;
	return &application;
}

inline void check (bool condition, const char* what)
{
	if (!condition)
	{
		std::fprintf (stderr, "fuzz check failed: %s\n", what);
		std::abort ();
	}
}

// A stream holding `size` bytes, positioned at its start.
inline IPtr<MemoryStream> streamOf (const uint8_t* data, size_t size)
{
	auto stream = owned (new MemoryStream);
	if (size > 0)
		stream->write (const_cast<uint8_t*> (data), static_cast<int32> (size), nullptr);
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	return stream;
}

inline std::vector<uint8_t> bytesOf (MemoryStream& stream)
{
	const auto* data = reinterpret_cast<const uint8_t*> (stream.getData ());
	return std::vector<uint8_t> (data, data + stream.getSize ());
}

// Largest output magnitude per unit of input that the catalogue's ranges allow: 31 bands of at most
// +12 dB in series and an output level of at most +12 dB, with a margin of 2^10. The margin covers
// what the plain product leaves out: the cascade's worst gain for a bounded input is the sum of its
// impulse response's magnitudes, not its peak frequency response (about 160 rather than 123 with
// every band at +12 dB), and a parameter change between blocks hands the direct-form states of the
// old filters to the new ones, whose transients reach about 4 * 10^4 times the input at high sample
// rates. A normalised value far outside 0..1 that reached the filters unclamped still lands beyond
// it (a level of 4 alone is +156 dB).
inline double maxGain ()
{
	const double twelveDb = std::pow (10., 0.6);
	return 31. * twelveDb * twelveDb * 1024.;
}

} // namespace QXFuzz
