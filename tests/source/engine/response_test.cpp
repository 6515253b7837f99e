// The response the editor draws, against the design's analytic properties: the band's gain at its
// centre, the level added everywhere, bands held flat at and above half the sample rate, and the
// response following only what changed.
#include "source/engine/qxresponse.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Steinberg::Vst;

namespace {

PlugSettings withBand (int band, double value)
{
	PlugSettings settings;
	settings.bands[static_cast<size_t> (band)] = value;
	return settings;
}

TEST (Response, DefaultsAreFlatAt48kHzUntilARateIsKnown)
{
	QXResponse response;
	EXPECT_EQ (response.getSampleRate (), 48000.);
	for (double f : {20., 1000., 20000.})
		EXPECT_NEAR (response.gainDb (f), 0., 1e-12) << f;
}

TEST (Response, BandGainsAtTheirCentresAndTheLevelEverywhere)
{
	QXResponse response;
	response.setSampleRate (48000.);
	response.update (withBand (17, 1.)); // +12 dB at 1 kHz
	EXPECT_NEAR (response.gainDb (1000.), 12., 1e-9);
	EXPECT_NEAR (response.gainDb (890.9), 9., 0.01); // a bandwidth edge, 3 dB below the peak
	EXPECT_NEAR (response.gainDb (20.), 0., 0.01);

	PlugSettings quieter = withBand (17, 0.); // -12 dB at 1 kHz, level -36 dB
	quieter.level = 0.;
	response.update (quieter);
	EXPECT_NEAR (response.gainDb (1000.), -12. - 36., 1e-9);
	EXPECT_NEAR (response.gainDb (20.), -36., 0.01);
}

TEST (Response, BandsAtOrAboveHalfTheRateStayFlat)
{
	QXResponse response;
	ASSERT_TRUE (response.setSampleRate (22050.));
	PlugSettings settings;
	settings.bands.fill (1.);
	response.update (settings);
	for (int band = 28; band < 31; ++band) // 12.5, 16 and 20 kHz
		EXPECT_FALSE (response.equaliser ().isBandActive (band)) << band;
	EXPECT_TRUE (response.equaliser ().isBandActive (27)); // 10 kHz

	EXPECT_FALSE (response.setSampleRate (-1.));
	EXPECT_EQ (response.getSampleRate (), 22050.);
	ASSERT_TRUE (response.setSampleRate (44100.));
	EXPECT_TRUE (response.equaliser ().isBandActive (30)) << "the new rate redesigns the bands it frees";
}

} // namespace
