// The bundle driven through a whole host life cycle: processing with automation, compared bit for
// bit with the scalar transcription of the equaliser; state saved and restored across instances.
#include "hostsupport.h"
#include "tests/support/scalarreference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

using namespace Steinberg;
using namespace Steinberg::Vst;
using QXHost::ParameterChanges;
using QXTest::ScalarReference;

namespace {

// Stereo buffers for one block of up to maxBlock samples.
template <typename Sample>
struct Block
{
	explicit Block (int maxBlock) : data (static_cast<size_t> (maxBlock) * 4) {}
	Sample* in (int c) { return data.data () + c * size () / 4; }
	Sample* out (int c) { return data.data () + (2 + c) * size () / 4; }
	int size () const { return static_cast<int> (data.size ()); }
	std::vector<Sample> data;
};

// Hands the same changes to the reference as the processor gets them: last point per queue,
// IDs above 32 ignored, bypass above 0.5.
void applyToReference (ScalarReference& ref, ParameterChanges& changes)
{
	for (int32 q = 0; q < changes.getParameterCount (); ++q)
	{
		IParamValueQueue* queue = changes.getParameterData (q);
		int32 offset = 0;
		ParamValue value = 0;
		if (queue->getPoint (queue->getPointCount () - 1, offset, value) != kResultOk)
			continue;
		const ParamID id = queue->getParameterId ();
		if (id == 0)
			ref.settings.level = value;
		else if (id <= 31)
			ref.settings.bands[id - 1] = value;
		else if (id == 32)
			ref.settings.bypass = value > 0.5;
	}
	ref.updateFilters (false);
}

// Random automation: a few bands (often back to 0 dB), sometimes the level, rarely bypass, each
// queue with several points, plus queues for IDs the plug-in does not have.
void randomChanges (std::mt19937& random, ParameterChanges& changes, int numSamples)
{
	std::uniform_real_distribution<double> unit (0., 1.);
	std::uniform_int_distribution<int> offset (0, std::max (0, numSamples - 1));
	auto addPoints = [&] (ParamID id, double last) {
		changes.add (id, 0, unit (random));
		changes.add (id, offset (random), unit (random));
		changes.add (id, numSamples, last); // the latest point decides
	};
	for (int i = 0; i < 4; ++i)
	{
		const auto band = static_cast<ParamID> (1 + random () % 31);
		addPoints (band, unit (random) < 0.3 ? 0.5 : unit (random));
	}
	if (unit (random) < 0.5)
		addPoints (0, 0.4 + 0.6 * unit (random));
	if (unit (random) < 0.15)
		addPoints (32, unit (random) < 0.5 ? 1. : 0.5);
	addPoints (33, 1.);
	addPoints (0xFFFFFFFF, 0.);
}

template <typename Sample>
void renderMatchesReference (double sampleRate, int32 sampleSize)
{
	constexpr int maxBlock = 1024;
	auto plugin = QXTest::makeInstance (QXTest::loadBuiltBundle (), sampleRate, maxBlock, sampleSize);
	ASSERT_TRUE (plugin);
	plugin->start ();
	ScalarReference ref (sampleRate);

	const auto total = static_cast<size_t> (sampleRate * 3);
	const auto left = QXTest::noise (total, 1), right = QXTest::noise (total, 2);
	std::vector<Sample> got[2] = {std::vector<Sample> (total), std::vector<Sample> (total)};
	std::vector<Sample> expected[2] = {std::vector<Sample> (total), std::vector<Sample> (total)};

	std::mt19937 random (7);
	Block<Sample> block (maxBlock);
	ParameterChanges changes;
	for (size_t done = 0; done < total;)
	{
		const int n = static_cast<int> (std::min<size_t> (total - done, 1 + random () % maxBlock));
		for (int i = 0; i < n; ++i)
		{
			block.in (0)[i] = static_cast<Sample> (left[done + static_cast<size_t> (i)]);
			block.in (1)[i] = static_cast<Sample> (right[done + static_cast<size_t> (i)]);
		}
		changes.clear ();
		if (random () % 8 == 0)
			randomChanges (random, changes, n);

		Sample* in[2] = {block.in (0), block.in (1)};
		Sample* out[2] = {block.out (0), block.out (1)};
		ASSERT_EQ (plugin->process (in, out, n, &changes), kResultOk);
		std::copy (out[0], out[0] + n, got[0].begin () + static_cast<long> (done));
		std::copy (out[1], out[1] + n, got[1].begin () + static_cast<long> (done));

		applyToReference (ref, changes);
		Sample* expect[2] = {expected[0].data () + done, expected[1].data () + done};
		if (ref.settings.bypass)
			ref.bypass (in[0], in[1], expect[0], expect[1], n);
		else
			ref.process (in[0], in[1], expect[0], expect[1], n);
		done += static_cast<size_t> (n);
	}
	plugin->stop ();

	for (int c = 0; c < 2; ++c)
	{
		const auto mismatch = std::mismatch (got[c].begin (), got[c].end (), expected[c].begin (),
		                                     [] (Sample a, Sample b) { return std::memcmp (&a, &b, sizeof a) == 0; });
		EXPECT_EQ (mismatch.first, got[c].end ())
		    << "channel " << c << " differs first at sample " << (mismatch.first - got[c].begin ()) << ": "
		    << *mismatch.first << " instead of " << *mismatch.second;
	}
}

// Some validators and older hosts set up again while active and activate a second time before
// processing: the second set-up is the one that equalises.
TEST (Processing, ASetUpWhileActiveTakesEffectAtTheNextActivation)
{
	auto plugin = QXTest::makeInstance (QXTest::loadBuiltBundle (), 44100., 256, kSample32);
	ASSERT_TRUE (plugin);
	plugin->start ();
	ProcessSetup setup {kRealtime, kSample32, 2048, 96000.};
	EXPECT_EQ (plugin->processor ()->setupProcessing (setup), kResultOk);
	EXPECT_EQ (plugin->component ()->setActive (true), kResultOk);

	constexpr int n = 2000;
	const auto noise = QXTest::noise (n, 3);
	Block<float> block (n);
	for (int i = 0; i < n; ++i)
		block.in (0)[i] = block.in (1)[i] = static_cast<float> (noise[static_cast<size_t> (i)]);
	ParameterChanges changes;
	changes.add (31, 0, 1.); // +12 dB at 20 kHz, whose design differs most between the two rates
	float* in[2] = {block.in (0), block.in (1)};
	float* out[2] = {block.out (0), block.out (1)};
	ASSERT_EQ (plugin->process (in, out, n, &changes), kResultOk);
	plugin->stop ();

	ScalarReference ref (96000.);
	applyToReference (ref, changes);
	std::vector<float> expected[2] = {std::vector<float> (n), std::vector<float> (n)};
	ref.process (in[0], in[1], expected[0].data (), expected[1].data (), n);
	EXPECT_EQ (std::vector<float> (out[0], out[0] + n), expected[0]);
	EXPECT_EQ (std::vector<float> (out[1], out[1] + n), expected[1]);
}

TEST (Processing, RenderWithAutomationEqualsTheScalarTranscription32)
{
	renderMatchesReference<float> (44100., kSample32);
}

TEST (Processing, RenderWithAutomationEqualsTheScalarTranscription64)
{
	renderMatchesReference<double> (96000., kSample64);
}

TEST (Processing, AQueueAppliesItsLastPointAndUnknownIdsChangeNothing)
{
	auto plugin = QXTest::makeInstance (QXTest::loadBuiltBundle (), 48000., 256, kSample32);
	ASSERT_TRUE (plugin);
	plugin->start ();
	struct Case
	{
		ParamID id;
		std::vector<std::pair<int32, ParamValue>> points;
	};
	const Case cases[] = {
	    {18, {{0, 0.1}, {200, 0.9}, {100, 0.3}}}, // kept in offset order: 0.9 at 200 is last
	    {0, {{255, 0.25}, {0, 1.0}}},
	    {32, {{0, 1.0}, {128, 0.5}}}, // exactly 0.5 is off
	    {33, {{0, 0.0}}},
	    {1000, {{0, 1.0}}},
	};
	ParameterChanges changes;
	for (const Case& c : cases)
		for (const auto& [offset, value] : c.points)
			ASSERT_TRUE (changes.add (c.id, offset, value));
	float zeros[2][256] {};
	float* channels[2] = {zeros[0], zeros[1]};
	plugin->process (channels, channels, 256, &changes);

	std::vector<char> state;
	ASSERT_TRUE (plugin->saveState (state));
	PlugSettings expected;
	expected.bands[17] = 0.9;
	expected.level = 0.25;
	expected.bypass = false;
	const PlugSettings saved = QXTest::decodeState (state);
	EXPECT_EQ (saved.level, expected.level);
	EXPECT_EQ (saved.bands, expected.bands);
	EXPECT_EQ (saved.bypass, expected.bypass);
}

TEST (Processing, StateSavedByOneInstanceRestoresAFreshProcessorAndController)
{
	auto module = QXTest::loadBuiltBundle ();
	ASSERT_TRUE (module);
	auto first = QXTest::makeInstance (module, 48000., 512, kSample64);
	ASSERT_TRUE (first);
	first->start ();
	ParameterChanges changes;
	std::mt19937 random (3);
	std::uniform_real_distribution<double> unit (0., 1.);
	for (ParamID id = 0; id <= 31; ++id)
		changes.add (id, 0, unit (random));
	changes.add (32, 0, 0.75);
	double silence[2][16] {};
	double* channels[2] = {silence[0], silence[1]};
	first->process (channels, channels, 16, &changes);
	std::vector<char> saved;
	ASSERT_TRUE (first->saveState (saved));
	ASSERT_EQ (saved.size (), 268u);

	auto second = QXTest::makeInstance (module, 48000., 512, kSample64);
	ASSERT_TRUE (second);
	EXPECT_EQ (second->restoreProcessorState (saved), kResultOk);
	EXPECT_EQ (second->restoreControllerState (saved), kResultOk);

	std::vector<char> resaved;
	ASSERT_TRUE (second->saveState (resaved));
	EXPECT_EQ (resaved, saved);
	const PlugSettings settings = QXTest::decodeState (saved);
	EXPECT_TRUE (settings.bypass);
	auto* controller = second->controller ();
	EXPECT_EQ (controller->getParamNormalized (0), settings.level);
	for (ParamID id = 1; id <= 31; ++id)
		EXPECT_EQ (controller->getParamNormalized (id), settings.bands[id - 1]) << "band " << id;
	EXPECT_EQ (controller->getParamNormalized (32), 1.0);

	// Both instances now equalise alike, once bypass is off again.
	second->start ();
	first->stop ();
	first->start ();
	const auto left = QXTest::noise (512, 5), right = QXTest::noise (512, 6);
	auto render = [&] (QXHost::PluginInstance& plugin) {
		std::vector<double> in[2] = {left, right}, out[2] = {std::vector<double> (512), std::vector<double> (512)};
		double* inputs[2] = {in[0].data (), in[1].data ()};
		double* outputs[2] = {out[0].data (), out[1].data ()};
		plugin.process (inputs, outputs, 512, &changes);
		return std::vector<double> (out[1]);
	};
	changes.clear ();
	changes.add (32, 0, 0.);
	const auto fromFirst = render (*first);
	EXPECT_EQ (fromFirst, render (*second));
	EXPECT_NE (fromFirst, right) << "the equaliser ran";

	// A truncated state changes neither component.
	std::vector<char> shortState (saved.begin (), saved.end () - 1);
	auto third = QXTest::makeInstance (module, 48000., 512, kSample64);
	ASSERT_TRUE (third);
	EXPECT_EQ (third->restoreProcessorState (shortState), kResultFalse);
	EXPECT_EQ (third->restoreControllerState (shortState), kResultFalse);
	std::vector<char> untouched;
	ASSERT_TRUE (third->saveState (untouched));
	EXPECT_EQ (QXTest::decodeState (untouched).level, 0.75);
	EXPECT_EQ (third->controller ()->getParamNormalized (0), 0.75);
}

TEST (Processing, LifeCycleCanBeRepeatedAndStopsCleanly)
{
	auto plugin = QXTest::makeInstance (QXTest::loadBuiltBundle (), 44100., 64, kSample32);
	ASSERT_TRUE (plugin);
	EXPECT_EQ (plugin->component ()->getBusCount (kAudio, kInput), 1);
	EXPECT_EQ (plugin->component ()->getBusCount (kAudio, kOutput), 1);
	EXPECT_EQ (plugin->controller ()->getParameterCount (), 33);

	float data[4][64] {};
	float* in[2] = {data[0], data[1]};
	float* out[2] = {data[2], data[3]};
	data[0][0] = data[1][0] = 1.f; // an impulse
	for (int round = 0; round < 3; ++round)
	{
		std::string error;
		ASSERT_TRUE (plugin->setup (44100. * (round + 1), 64, kSample32, error)) << error;
		plugin->start ();
		EXPECT_EQ (plugin->process (in, out, 64), kResultOk);
		EXPECT_EQ (data[2][0], 1.f) << "a plug-in at its defaults passes audio through";
		plugin->stop ();
	}
}

} // namespace
