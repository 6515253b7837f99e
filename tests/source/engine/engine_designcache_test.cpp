// updateFilters designs only what changed: after any sequence of changes the coefficients, band
// gains and level gain equal those of the plain engine, which designs every active band each time.
#include "source/engine/qxequaliser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

namespace {

using Steinberg::Vst::PlugSettings;
using Steinberg::Vst::QXEqualiser;
using Steinberg::Vst::QXKernel;

::testing::AssertionResult sameDesign (const QXEqualiser& a, const QXEqualiser& b)
{
	const struct
	{
		const char* name;
		const double* x;
		const double* y;
		size_t count;
	} arrays[] = {{"b0", a.b0, b.b0, 62},
	              {"b1", a.b1, b.b1, 62},
	              {"b2", a.b2, b.b2, 62},
	              {"a1", a.a1, b.a1, 62},
	              {"a2", a.a2, b.a2, 62},
	              {"bandGainDb", a.bandGainDb, b.bandGainDb, 31},
	              {"levelGain", &a.levelGain, &b.levelGain, 1}};
	for (const auto& array : arrays)
		if (std::memcmp (array.x, array.y, array.count * sizeof (double)) != 0)
			return ::testing::AssertionFailure () << array.name << " differs";
	return ::testing::AssertionSuccess ();
}

// A band value that exercises the design: flat, extreme, next to flat (degenerate), out of range,
// not a number, or arbitrary.
double bandValue (std::mt19937& rng)
{
	std::uniform_real_distribution<double> unit (0., 1.);
	switch (rng () % 8)
	{
		case 0: return 0.5;
		case 1: return rng () % 2 ? 0. : 1.;
		case 2: return std::nextafter (0.5, rng () % 2 ? 0. : 1.);
		case 3: return rng () % 2 ? -0.5 : 1.5;
		case 4: return std::numeric_limits<double>::quiet_NaN ();
		default: return unit (rng);
	}
}

TEST (EngineDesignCache, AnySequenceOfChangesGivesThePlainDesignBitForBit)
{
	QXEqualiser cached, plain;
	ASSERT_TRUE (plain.setKernel (QXKernel::Plain));
	ASSERT_TRUE (cached.setKernel (Steinberg::Vst::qxBestKernel ()));
	PlugSettings s;
	for (QXEqualiser* engine : {&cached, &plain})
	{
		engine->setProcessing (48000., 64);
		ASSERT_TRUE (engine->activate (s));
	}
	std::mt19937 rng (5);
	double previous[31];
	std::fill (std::begin (previous), std::end (previous), 0.5);
	for (int step = 0; step < 2000; ++step)
	{
		const int band = static_cast<int> (rng () % 31);
		switch (rng () % 10)
		{
			case 0: // many bands at once
				for (double& value : s.bands)
					if (rng () % 2)
						value = bandValue (rng);
				break;
			case 1:
				s.level = rng () % 4 ? std::uniform_real_distribution<double> (0., 1.) (rng) : bandValue (rng);
				break;
			case 2: // back to an earlier value: the band's last design fits again
				s.bands[band] = previous[band];
				break;
			case 3: // a new sample rate, as the processor's set-up and activation bring it
			{
				const double rates[] = {22050., 32000., 44100., 48000., 96000., 192000.};
				const double rate = rates[rng () % 6];
				for (QXEqualiser* engine : {&cached, &plain})
				{
					engine->setProcessing (rate, 64);
					engine->activate (s);
				}
				break;
			}
			case 4: // a filter written from outside no longer holds its band's last design
			{
				const int filter = static_cast<int> (rng () % 62);
				for (QXEqualiser* engine : {&cached, &plain})
					engine->designBandFilter (filter, 7.5, 1000, 231.5, 48000.);
				break;
			}
			default:
				previous[band] = s.bands[band];
				s.bands[band] = bandValue (rng);
				break;
		}
		cached.updateFilters (s, false);
		plain.updateFilters (s, false);
		ASSERT_TRUE (sameDesign (cached, plain)) << "step " << step;
	}
}

} // namespace
