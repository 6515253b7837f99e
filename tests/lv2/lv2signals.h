// Stereo test signals and renders through an LV2 instance, for the LV2 plug-in's tests.
#pragma once

#include "tests/lv2/lv2testhost.h"

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace QXLV2Test {

struct Stereo
{
	std::vector<float> left, right;
	explicit Stereo (size_t frames = 0) : left (frames), right (frames) {}
	size_t frames () const { return left.size (); }
	bool operator== (const Stereo& other) const { return left == other.left && right == other.right; }
};

// White noise, reproducible from the seed.
inline Stereo noiseSignal (size_t frames, unsigned seed)
{
	Stereo signal (frames);
	std::mt19937 rng (seed);
	std::uniform_real_distribution<float> value (-0.5f, 0.5f);
	for (size_t n = 0; n < frames; ++n)
	{
		signal.left[n] = value (rng);
		signal.right[n] = value (rng);
	}
	return signal;
}

using PortValues = std::vector<std::pair<uint32_t, float>>;

// `input` through a new instance whose control ports hold `values` from activation on, in runs
// of `block` frames, with its own output buffers.
inline Stereo render (const Stereo& input, const PortValues& values, uint32_t block = 512, double rate = 48000.)
{
	Instance plugin (rate);
	Stereo output (input.frames ());
	plugin.connectControls ();
	for (const auto& [port, value] : values)
		plugin.control (port) = value;
	plugin.activate ();
	for (size_t done = 0; done < input.frames ();)
	{
		const uint32_t n = static_cast<uint32_t> (std::min<size_t> (block, input.frames () - done));
		plugin.connect (QXLV2::kInL, const_cast<float*> (&input.left[done]));
		plugin.connect (QXLV2::kInR, const_cast<float*> (&input.right[done]));
		plugin.connect (QXLV2::kOutL, &output.left[done]);
		plugin.connect (QXLV2::kOutR, &output.right[done]);
		plugin.run (n);
		done += n;
	}
	plugin.deactivate ();
	return output;
}

} // namespace QXLV2Test
