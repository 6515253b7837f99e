// qx_crossrender: one input with one automation, rendered through a built bundle, so that the Linux
// module's output can be compared with the Windows module's (built for both platforms).
//
//   qx_crossrender render BUNDLE FILE       renders every case and writes the output samples
//   qx_crossrender compare FILE1 FILE2      how far apart two renders are; exit 1 beyond the bound
//
// The two builds' C maths libraries differ in the last bits of tan, pow, sin, cos, exp and log10,
// so a filter designed from the same value can differ in its last bit. The input and the
// automation are therefore made with integer arithmetic alone (no maths library call), and the
// comparison bounds the difference instead of demanding identity:
//   64-bit output: |a - b| <= 2^-40 (about 9.1e-13, 240 dB below full scale), every sample;
//   32-bit output: equal or neighbouring floats (the engine rounds its double result once).
// A coefficient one unit in its last place off moves the output of the 31-band cascade by a few
// units in the last place of the output, times what the low bands' poles near the unit circle
// make of it: measured at most 4.9e-15 with output peaks up to 13. 2^-40 leaves a margin of more
// than a hundred; a filter designed wrongly or a change applied at another sample is many orders
// of magnitude above it.
#include "hostmodule.h"
#include "parameterchanges.h"
#include "plugininstance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr double kBound = 1. / (1ull << 40);
constexpr char kMagic[8] = {'Q', 'X', 'X', 'R', 'E', 'N', 'D', '1'};

// A small linear congruential generator (Knuth's MMIX constants): the same numbers everywhere.
struct Random
{
	uint64_t state;
	uint32_t next ()
	{
		state = state * 6364136223846793005ull + 1442695040888963407ull;
		return static_cast<uint32_t> (state >> 32);
	}
	// Uniform in [0, 1), from 32 random bits (exact in a double).
	double unit () { return next () * (1. / 4294967296.); }
	int below (int count) { return static_cast<int> (next () % static_cast<uint32_t> (count)); }
};

// The input: white noise on the left, on the right a triangle wave sweeping up from 20 Hz through
// the whole band; both at -6 dB, integer arithmetic only.
void makeInput (double sampleRate, int frames, uint64_t seed, std::vector<double>& left, std::vector<double>& right)
{
	Random random {seed};
	left.resize (static_cast<size_t> (frames));
	right.resize (static_cast<size_t> (frames));
	constexpr double kTurn = 18446744073709551616.; // 2^64: one cycle of the phase
	const uint64_t startStep = static_cast<uint64_t> (20. / sampleRate * kTurn);
	const uint64_t growth = (static_cast<uint64_t> (0.45 * kTurn) - startStep) / static_cast<uint64_t> (frames);
	uint64_t phase = 0;
	uint64_t step = startStep;
	for (int i = 0; i < frames; ++i)
	{
		left[static_cast<size_t> (i)] = random.unit () - 0.5;
		// Triangle from the top bits of the phase: rises over the first half, falls over the second.
		const int64_t top = static_cast<int64_t> (phase >> 33); // 0 .. 2^31
		const int64_t folded = top < (1ll << 30) ? top : (1ll << 31) - top;
		right[static_cast<size_t> (i)] = (static_cast<double> (folded) / (1ll << 30) - 0.5);
		phase += step;
		step += growth;
	}
}

// One block's automation: a few bands with two or three points each, sometimes the level, rarely
// the bypass, all at offsets inside the block.
void makeChanges (Random& random, int blockSize, qxhost::ParameterChanges& changes)
{
	changes.clear ();
	const int bands = random.below (4);
	for (int i = 0; i < bands; ++i)
	{
		const ParamID id = static_cast<ParamID> (1 + random.below (31));
		const int points = 1 + random.below (3);
		for (int p = 0; p < points; ++p)
			changes.add (id, random.below (blockSize), random.unit ());
	}
	if (random.below (4) == 0)
		changes.add (0, random.below (blockSize), 0.5 + 0.5 * random.unit ());
	if (random.below (40) == 0)
		changes.add (32, random.below (blockSize), random.below (2));
}

struct Case
{
	double sampleRate;
	int sampleSize; // kSample32 or kSample64
	int blockSize;
	int frames;
};

// Every common rate in both precisions, with block sizes that do and do not divide the length.
const Case kCases[] = {
    {8000., kSample32, 100, 16000},    {8000., kSample64, 128, 16000},
    {22050., kSample32, 64, 44100},    {22050., kSample64, 441, 44100},
    {32000., kSample32, 320, 64000},   {32000., kSample64, 512, 64000},
    {44100., kSample32, 512, 88200},   {44100., kSample64, 512, 88200},
    {48000., kSample32, 480, 96000},   {48000., kSample64, 1000, 96000},
    {88200., kSample32, 1024, 176400}, {88200., kSample64, 96, 176400},
    {96000., kSample32, 256, 192000},  {96000., kSample64, 333, 192000},
    {176400., kSample32, 2048, 176400}, {176400., kSample64, 777, 176400},
    {192000., kSample32, 4096, 192000}, {192000., kSample64, 4096, 192000},
};

template <typename Sample>
bool renderCase (qxhost::PluginInstance& plugin, const Case& c, uint64_t seed, std::vector<double>& output)
{
	std::vector<double> left, right;
	makeInput (c.sampleRate, c.frames, seed, left, right);
	std::vector<Sample> in[2], out[2];
	for (int ch = 0; ch < 2; ++ch)
	{
		in[ch].resize (static_cast<size_t> (c.blockSize));
		out[ch].resize (static_cast<size_t> (c.blockSize));
	}
	Sample* inPointers[2] = {in[0].data (), in[1].data ()};
	Sample* outPointers[2] = {out[0].data (), out[1].data ()};
	qxhost::ParameterChanges changes;
	Random automation {seed * 31 + 7};
	plugin.start ();
	for (int at = 0; at < c.frames; at += c.blockSize)
	{
		const int count = std::min (c.blockSize, c.frames - at);
		for (int i = 0; i < count; ++i)
		{
			in[0][static_cast<size_t> (i)] = static_cast<Sample> (left[static_cast<size_t> (at + i)]);
			in[1][static_cast<size_t> (i)] = static_cast<Sample> (right[static_cast<size_t> (at + i)]);
		}
		makeChanges (automation, count, changes);
		if (plugin.process (inPointers, outPointers, count, &changes) != kResultOk)
			return false;
		for (int i = 0; i < count; ++i)
			for (int ch = 0; ch < 2; ++ch)
				output.push_back (out[ch][static_cast<size_t> (i)]);
	}
	plugin.stop ();
	return true;
}

int render (const std::string& bundle, const std::string& file)
{
	std::string error;
	auto module = qxhost::HostModule::load (bundle, error);
	if (!module)
	{
		std::cerr << "qx_crossrender: " << error << "\n";
		return 1;
	}
	std::ofstream out (file, std::ios::binary);
	out.write (kMagic, sizeof kMagic);
	uint64_t seed = 1;
	for (const Case& c : kCases)
	{
		auto plugin = qxhost::PluginInstance::create (module, error);
		if (!plugin || !plugin->setup (c.sampleRate, c.blockSize, c.sampleSize, error))
		{
			std::cerr << "qx_crossrender: " << error << "\n";
			return 1;
		}
		std::vector<double> output;
		const bool done = c.sampleSize == kSample32 ? renderCase<float> (*plugin, c, seed, output)
		                                            : renderCase<double> (*plugin, c, seed, output);
		if (!done)
		{
			std::cerr << "qx_crossrender: process failed\n";
			return 1;
		}
		// Little-endian doubles on both platforms.
		const uint64_t count = output.size ();
		out.write (reinterpret_cast<const char*> (&count), sizeof count);
		out.write (reinterpret_cast<const char*> (output.data ()), static_cast<std::streamsize> (count * sizeof (double)));
		++seed;
	}
	return out.good () ? 0 : 1;
}

bool readRender (const std::string& file, std::vector<std::vector<double>>& cases)
{
	std::ifstream in (file, std::ios::binary);
	char magic[sizeof kMagic] = {};
	in.read (magic, sizeof magic);
	if (!in || std::memcmp (magic, kMagic, sizeof kMagic) != 0)
	{
		std::cerr << "qx_crossrender: '" << file << "' is not a render\n";
		return false;
	}
	for (size_t i = 0; i < std::size (kCases); ++i)
	{
		uint64_t count = 0;
		in.read (reinterpret_cast<char*> (&count), sizeof count);
		std::vector<double> samples (in ? count : 0);
		in.read (reinterpret_cast<char*> (samples.data ()), static_cast<std::streamsize> (samples.size () * sizeof (double)));
		if (!in || count != static_cast<uint64_t> (kCases[i].frames) * 2)
		{
			std::cerr << "qx_crossrender: '" << file << "' is cut short\n";
			return false;
		}
		cases.push_back (std::move (samples));
	}
	return true;
}

// Whether two samples are equal or neighbours among the floats (32-bit output is rounded to float
// once, from double).
bool adjacentFloats (double a, double b)
{
	const float x = static_cast<float> (a);
	const float y = static_cast<float> (b);
	return x == y || std::nextafter (x, y) == y;
}

int compare (const std::string& first, const std::string& second)
{
	std::vector<std::vector<double>> a, b;
	if (!readRender (first, a) || !readRender (second, b))
		return 1;
	bool within = true;
	size_t differing[2] = {0, 0}, total[2] = {0, 0};
	for (size_t i = 0; i < a.size (); ++i)
	{
		const Case& c = kCases[i];
		const bool single = c.sampleSize == kSample32;
		size_t caseDiffering = 0;
		double largest = 0.;
		for (size_t s = 0; s < a[i].size (); ++s)
		{
			const double difference = a[i][s] > b[i][s] ? a[i][s] - b[i][s] : b[i][s] - a[i][s];
			// A NaN on either side fails both tests.
			if (single ? !adjacentFloats (a[i][s], b[i][s]) : !(difference <= kBound))
				within = false;
			if (a[i][s] != b[i][s])
				++caseDiffering;
			if (difference > largest)
				largest = difference;
		}
		differing[single ? 0 : 1] += caseDiffering;
		total[single ? 0 : 1] += a[i].size ();
		std::printf ("%6.0f Hz %d-bit, blocks of %4d: %6zu of %6zu samples differ, largest difference %.3g\n",
		             c.sampleRate, single ? 32 : 64, c.blockSize, caseDiffering, a[i].size (), largest);
	}
	std::printf ("32-bit: %zu of %zu samples differ (bound: neighbouring floats)\n"
	             "64-bit: %zu of %zu samples differ (bound: %.3g)\n%s\n",
	             differing[0], total[0], differing[1], total[1], kBound,
	             within ? "within the bounds" : "BEYOND THE BOUNDS");
	return within ? 0 : 1;
}

} // namespace

int main (int argc, char** argv)
{
	if (argc == 4 && !std::strcmp (argv[1], "render"))
		return render (argv[2], argv[3]);
	if (argc == 4 && !std::strcmp (argv[1], "compare"))
		return compare (argv[2], argv[3]);
	std::cerr << "usage: qx_crossrender render BUNDLE FILE | compare FILE1 FILE2\n";
	return 2;
}
