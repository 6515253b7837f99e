// An engine and the scalar transcription driven alike, block by block, with their outputs
// compared bit for bit (a NaN matches any NaN: its payload is not part of the arithmetic).
#pragma once

#include "source/engine/qxequaliser.h"
#include "tests/support/scalarreference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <vector>

namespace Steinberg {
namespace Vst {
// Kernel names in test output.
inline void PrintTo (QXKernel kernel, std::ostream* os)
{
	*os << qxKernelName (kernel);
}
} // namespace Vst
} // namespace Steinberg

namespace QXTest {

class EngineTwin
{
public:
	EngineTwin (Steinberg::Vst::QXKernel kernel, double rate, int maxBlock, const Steinberg::Vst::PlugSettings& s)
	: reference (rate)
	{
		kernelSet = engine.setKernel (kernel);
		engine.setProcessing (rate, maxBlock);
		activated = engine.activate (s);
		reference.settings = s;
		reference.activate ();
	}

	bool ready () const { return kernelSet && activated; }

	void apply (const Steinberg::Vst::PlugSettings& s)
	{
		engine.updateFilters (s, false);
		reference.settings = s;
		reference.updateFilters (false);
	}

	// One block of noise (or of the given samples) through both; in place or into separate buffers.
	template <typename Sample>
	::testing::AssertionResult block (int count, bool inPlace, std::mt19937& rng)
	{
		std::normal_distribution<double> noise (0., 0.3);
		inL.resize (count);
		inR.resize (count);
		for (int n = 0; n < count; ++n)
		{
			inL[n] = noise (rng);
			inR[n] = noise (rng);
		}
		return blockOf<Sample> (inL, inR, inPlace);
	}

	template <typename Sample>
	::testing::AssertionResult blockOf (const std::vector<double>& left, const std::vector<double>& right, bool inPlace)
	{
		const int count = static_cast<int> (left.size ());
		std::vector<Sample> l (count), r (count), outL (count), outR (count), refL (count), refR (count);
		for (int n = 0; n < count; ++n)
		{
			l[n] = static_cast<Sample> (left[n]);
			r[n] = static_cast<Sample> (right[n]);
		}
		reference.process (l.data (), r.data (), refL.data (), refR.data (), count);
		if (inPlace)
		{
			outL = l;
			outR = r;
		}
		Sample* ins[2] = {inPlace ? outL.data () : l.data (), inPlace ? outR.data () : r.data ()};
		Sample* outs[2] = {outL.data (), outR.data ()};
		if constexpr (sizeof (Sample) == 4)
			engine.processBlock32 (ins, outs, count);
		else
			engine.processBlock64 (ins, outs, count);
		lastLeft.assign (outL.begin (), outL.end ());
		lastRight.assign (outR.begin (), outR.end ());
		for (int n = 0; n < count; ++n)
		{
			if (!same (outL[n], refL[n]) || !same (outR[n], refR[n]))
				return ::testing::AssertionFailure ()
				       << "sample " << n << " of " << count << ": engine " << outL[n] << ", " << outR[n]
				       << ", transcription " << refL[n] << ", " << refR[n];
		}
		return ::testing::AssertionSuccess ();
	}

	// One block flagged silent through both: equalised alike while the tail lasts, then both at
	// rest. Sets `equalised` to what the engine did.
	template <typename Sample>
	::testing::AssertionResult silence (int count, bool& equalised)
	{
		std::vector<Sample> outL (count), outR (count), refL (count), refR (count);
		const bool referenceEqualised = reference.silence (refL.data (), refR.data (), count);
		Sample* outs[2] = {outL.data (), outR.data ()};
		if constexpr (sizeof (Sample) == 4)
			equalised = engine.processSilence32 (outs, count);
		else
			equalised = engine.processSilence64 (outs, count);
		if (equalised != referenceEqualised)
			return ::testing::AssertionFailure ()
			       << "engine equalised: " << equalised << ", transcription: " << referenceEqualised;
		if (equalised && (outL != refL || outR != refR))
			return ::testing::AssertionFailure () << "the equalised silence differs";
		for (int f = 0; f < 62; ++f)
			if (!equalised && (engine.w1[f] != 0. || engine.w2[f] != 0.))
				return ::testing::AssertionFailure () << "filter " << f << " not at rest";
		return ::testing::AssertionSuccess ();
	}

	// A block the processor passes through bypassed: both come to rest.
	void bypass ()
	{
		engine.restFilters ();
		reference.rest ();
	}

	Steinberg::Vst::QXEqualiser engine;
	ScalarReference reference;
	std::vector<double> lastLeft, lastRight; // the engine's last output

private:
	template <typename Sample>
	static bool same (Sample a, Sample b)
	{
		return std::memcmp (&a, &b, sizeof a) == 0 || (std::isnan (a) && std::isnan (b));
	}

	bool kernelSet {false};
	bool activated {false};
	std::vector<double> inL, inR;
};

} // namespace QXTest
