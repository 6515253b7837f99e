// The processor as a host drives it: buses, set-up, parameter dispatch, silence, bypass, state.
#include "source/plugidentity.h"
#include "source/plugprocessor.h"
#include "source/plugstate.h"
#include "source/engine/qxtail.h"
#include "tests/support/parameterchanges.h"
#include "tests/support/processorrig.h"
#include "tests/support/scalarreference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

using namespace QXTest;

// One block of `count` samples with `values` as parameter changes through a processor fresh from
// activation with default settings, expected to equal the scalar transcription at `rate` whose
// settings follow the same values (or are `expected`, when given).
void expectTranscription (PlugProcessor& processor, double rate,
                          const std::vector<std::pair<ParamID, ParamValue>>& values, int32 count,
                          const PlugSettings* expected = nullptr)
{
	// ID 0 is the level and IDs 1 to 31 are bands[0] to bands[30]. Other IDs, such as the bypass
	// at 32, reach only the processor, not the reference.
	TestChanges changes;
	QXTest::ScalarReference reference (rate);
	for (const auto& [id, value] : values)
	{
		changes.set (id, value);
		if (id == 0)
			reference.settings.level = value;
		else if (id <= 31)
			reference.settings.bands[id - 1] = value;
	}
	if (expected)
		reference.settings = *expected;
	// The reference's filters are designed from its settings before its samples are run, matching
	// a processor that applies the block's changes ahead of its audio.
	reference.updateFilters (false);

	Block<float> block (count);
	block.data.inputParameterChanges = &changes;
	processor.process (block.data);
	std::vector<float> expectL (count), expectR (count);
	reference.process (block.inL.data (), block.inR.data (), expectL.data (), expectR.data (), count);
	// These are exact equalities, not tolerances: the processor must reproduce the scalar
	// transcription sample for sample.
	EXPECT_EQ (block.outL, expectL);
	EXPECT_EQ (block.outR, expectR);
}

TEST (ProcessorSetup, InitialisesStereoBusesOnce)
{
	auto processor = owned (new PlugProcessor);
	ASSERT_EQ (processor->initialize (host ()), kResultOk);
	// A second initialize is refused.
	EXPECT_EQ (processor->initialize (host ()), kResultFalse);
	EXPECT_EQ (processor->getBusCount (kAudio, kInput), 1);
	EXPECT_EQ (processor->getBusCount (kAudio, kOutput), 1);
	BusInfo info {};
	ASSERT_EQ (processor->getBusInfo (kAudio, kInput, 0, info), kResultOk);
	EXPECT_EQ (info.channelCount, 2);
	EXPECT_EQ (info.busType, kMain);
	EXPECT_EQ (String ("AudioInput"), String (info.name));
	ASSERT_EQ (processor->getBusInfo (kAudio, kOutput, 0, info), kResultOk);
	EXPECT_EQ (String ("AudioOutput"), String (info.name));

	TUID cid;
	ASSERT_EQ (processor->getControllerClassId (cid), kResultOk);
	// The controller class ID given to the host must be Identity::controllerUID.
	EXPECT_TRUE (Identity::controllerUID () == FUID::fromTUID (cid));
}

TEST (ProcessorSetup, AcceptsOnlyTwoSpeakerArrangements)
{
	// The last argument false leaves the processor inactive; later tests activate such processors
	// themselves.
	auto processor = makeProcessor (48000., 256, kSample32, false);
	SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo, surround51 = SpeakerArr::k51,
	                   surroundPair = SpeakerArr::kStereoSurround;
	// Mono or 5.1 on either side fails. Stereo surround, also two channels, is taken and reported
	// back on the output bus.
	EXPECT_EQ (processor->setBusArrangements (&mono, 1, &stereo, 1), kResultFalse);
	EXPECT_EQ (processor->setBusArrangements (&stereo, 1, &surround51, 1), kResultFalse);
	EXPECT_EQ (processor->setBusArrangements (&surroundPair, 1, &surroundPair, 1), kResultOk);
	SpeakerArrangement arrangement = 0;
	processor->getBusArrangement (kOutput, 0, arrangement);
	EXPECT_EQ (arrangement, surroundPair);
	// No input bus with a stereo output is accepted, a negative count is an invalid argument, and
	// two input buses are refused.
	EXPECT_EQ (processor->setBusArrangements (nullptr, 0, &stereo, 1), kResultOk);
	EXPECT_EQ (processor->setBusArrangements (&stereo, -1, &stereo, 1), kInvalidArgument);
	SpeakerArrangement two[2] = {stereo, stereo};
	EXPECT_EQ (processor->setBusArrangements (two, 2, two, 1), kResultFalse);
}

TEST (ProcessorSetup, AnswersTheFixedQueries)
{
	auto processor = makeProcessor ();
	EXPECT_EQ (processor->canProcessSampleSize (kSample32), kResultTrue);
	EXPECT_EQ (processor->canProcessSampleSize (kSample64), kResultTrue);
	// Only the SDK's two sample sizes pass.
	EXPECT_EQ (processor->canProcessSampleSize (2), kResultFalse);
	EXPECT_EQ (processor->canProcessSampleSize (-1), kResultFalse);
	EXPECT_EQ (processor->getLatencySamples (), 0u);
	// The tail is reported for 48 kHz, the rate makeProcessor sets up by default.
	EXPECT_EQ (processor->getTailSamples (), static_cast<uint32> (QXTail::samples (48000.)));
	EXPECT_EQ (processor->getProcessContextRequirements (), 0u);
	EXPECT_EQ (processor->setProcessing (true), kNotImplemented);
	// 7 is neither kSample32 nor kSample64, so the set-up is refused.
	ProcessSetup odd {kRealtime, 7, 512, 44100.};
	EXPECT_EQ (processor->setupProcessing (odd), kResultFalse);
}

TEST (ProcessorSetup, UnusableSampleRateKeepsTheLastValidSetup)
{
	// Zero of either sign, a negative rate, NaN, both infinities and 1e12 must all be refused.
	const double rates[] = {0.,
	                        -0.,
	                        -48000.,
	                        std::nan (""),
	                        std::numeric_limits<double>::infinity (),
	                        -std::numeric_limits<double>::infinity (),
	                        1e12};
	for (double rate : rates)
	{
		auto processor = makeProcessor (48000., 64);
		// The set-up is tried while inactive, so if it were accepted it would take effect on the
		// reactivation below.
		processor->setActive (false);
		ProcessSetup bad {kRealtime, kSample32, 512, rate};
		EXPECT_EQ (processor->setupProcessing (bad), kInvalidArgument) << rate;
		// The 64-sample maximum from makeProcessor survives the refused set-up with 512.
		EXPECT_EQ (processor->equaliser ().maxBlockSize, 64) << rate;
		processor->setActive (true);

		// Filters and smoother are those of 48 kHz.
		SCOPED_TRACE (rate);
		// The output must match a 48 kHz reference exactly, so nothing of the bad rate reached the
		// filters or the smoother.
		expectTranscription (*processor, 48000., {{0, 0.9}, {31, 0.}, {12, 1.}}, 64);
	}
}

TEST (ProcessorSetup, SetUpWhileActiveWaitsForTheNextActivation)
{
	// As some validators do: activate, set up again, activate again while active, process.
	for (bool deactivateFirst : {false, true})
	{
		SCOPED_TRACE (deactivateFirst ? "deactivated in between" : "activated again while active");
		auto processor = makeProcessor (44100., 64);
		// Maximum blocks of -1, 16 and 4096 are each accepted while active, yet none changes the
		// running 44.1 kHz, 64-sample set-up.
		for (int32 maxBlock : {-1, 16, 4096})
		{
			ProcessSetup late {kRealtime, kSample32, maxBlock, 96000.};
			EXPECT_EQ (processor->setupProcessing (late), kResultOk) << maxBlock;
			EXPECT_EQ (processor->equaliser ().maxBlockSize, 64) << maxBlock;
			EXPECT_EQ (processor->equaliser ().sampleRate, 44100.) << maxBlock;
		}
		ProcessSetup unusable {kRealtime, kSample32, 256, -1.};
		// This refusal does not discard the last valid pending set-up: the activation below still
		// brings 96 kHz and 4096 samples.
		EXPECT_EQ (processor->setupProcessing (unusable), kInvalidArgument);

		// The running set-up is untouched until the host activates again.
		expectTranscription (*processor, 44100., {{20, 0.}}, 300);

		if (deactivateFirst)
			processor->setActive (false);
		// Activating again, with or without deactivating first, installs the last valid set-up
		// announced.
		EXPECT_EQ (processor->setActive (true), kResultOk);
		EXPECT_EQ (processor->equaliser ().sampleRate, 96000.);
		EXPECT_EQ (processor->equaliser ().maxBlockSize, 4096);
		// 5000 samples exceed the 4096 maximum, so the block is longer than announced and must
		// still match.
		expectTranscription (*processor, 96000., {{20, 0.}, {5, 0.9}}, 5000);
	}
}

TEST (ProcessorSetup, UnsupportedSampleSizeChangesNothing)
{
	auto processor = makeProcessor (44100., 64, kSample32, false);
	ProcessSetup odd {kRealtime, 7, 512, 96000.};
	EXPECT_EQ (processor->setupProcessing (odd), kResultFalse);
	EXPECT_EQ (processor->equaliser ().sampleRate, 44100.);
	EXPECT_EQ (processor->equaliser ().maxBlockSize, 64);
}

TEST (ProcessorSetup, HugeAnnouncedBlockIsEqualisedInPiecesOfABoundedBuffer)
{
	// The largest int32 is announced as the maximum block; (1 << 16) is 65536 samples.
	auto processor = makeProcessor (44100., std::numeric_limits<int32>::max (), kSample32, false);
	ASSERT_LE (processor->equaliser ().maxBlockSize, 1 << 16); // checked before anything is allocated
	ASSERT_EQ (processor->setActive (true), kResultOk);

	// (1 << 16) * 2 + 17 = 131089 samples: two full pieces of the capped buffer plus 17, compared
	// with one reference pass over all of them.
	expectTranscription (*processor, 44100., {{2, 0.9}, {29, 0.2}}, (1 << 16) * 2 + 17);
}

TEST (ProcessorParameters, LastPointOfEachQueueApplies)
{
	auto processor = makeProcessor ();
	Block<float> block (64);
	TestChanges changes;
	// The level's queue ends at 0.3 and ID 18's at 0.8; earlier points are passed over.
	changes.add (0, {{0, 0.1}, {10, 0.2}, {63, 0.3}})
	    .add (18, {{5, 0.9}, {6, 0.8}})
	    .add (40, {{0, 1.}})         // unknown ID: ignored
	    .add (7, {{0, 0.99}}, false) // unreadable point: value kept
	    .add (32, {{0, 0.5}});       // exactly 0.5 is off
	block.data.inputParameterChanges = &changes;
	EXPECT_EQ (processor->process (block.data), kResultOk);

	const PlugSettings s = processor->currentSettings ();
	EXPECT_EQ (s.level, 0.3);
	// ID 18 is bands[17]. ID 7's unreadable point leaves bands[6] at its default 0.5.
	EXPECT_EQ (s.bands[17], 0.8);
	EXPECT_EQ (s.bands[6], 0.5);
	EXPECT_FALSE (s.bypass);
	EXPECT_TRUE (processor->equaliser ().isBandActive (17)); // filters follow at once

	TestChanges on;
	// The smallest double above 0.5 is enough to switch bypass on.
	on.set (32, std::nextafter (0.5, 1.));
	block.data.inputParameterChanges = &on;
	processor->process (block.data);
	EXPECT_TRUE (processor->currentSettings ().bypass);
}

TEST (ProcessorParameters, OutOfRangeValuesAreKeptAsReceivedAndLimitedInTheOutput)
{
	auto processor = makeProcessor ();
	// Equalised as level 1 (+12 dB), band 4 at its default and band 9 at -12 dB.
	PlugSettings limited;
	limited.level = 1.;
	limited.bands[8] = 0.;
	expectTranscription (*processor, 48000., {{0, 2.}, {4, std::nan ("")}, {9, -3.}, {32, std::nan ("")}}, 128,
	                     &limited);

	// The saved state keeps the received values as they are, NaN included; only the audio sees the
	// limits.
	const PlugSettings saved = stateOf (*processor);
	EXPECT_EQ (saved.level, 2.);
	EXPECT_TRUE (std::isnan (saved.bands[3]));
	EXPECT_EQ (saved.bands[8], -3.);
	EXPECT_FALSE (saved.bypass);
}

TEST (ProcessorParameters, ApplyInCallsWithoutAudio)
{
	auto processor = makeProcessor ();
	Block<float> block (32);
	const std::vector<float> before = block.outL;
	TestChanges changes;
	changes.set (1, 0.25);
	block.data.inputParameterChanges = &changes;

	// With no input buses the changes still apply.
	block.data.numInputs = 0;
	processor->process (block.data);
	EXPECT_EQ (processor->currentSettings ().bands[0], 0.25);

	changes.set (2, 0.75);
	block.data.numInputs = 1;
	// With zero samples the changes still apply, and the output buffer keeps its contents.
	block.data.numSamples = 0;
	processor->process (block.data);
	EXPECT_EQ (processor->currentSettings ().bands[1], 0.75);
	EXPECT_EQ (block.outL, before);
}

TEST (ProcessorRobustness, MalformedBusesAreNeverFollowed)
{
	// Each case damages one part of a well-formed stereo call; the processor must neither crash
	// nor write anywhere but into the output channels it was given (ASan checks the reads).
	using Damage = void (*) (Block<float>&);
	const Damage cases[] = {
	    [] (Block<float>& b) { b.data.inputs = nullptr; },
	    [] (Block<float>& b) { b.data.outputs = nullptr; },
	    [] (Block<float>& b) { b.data.numInputs = -1; },
	    [] (Block<float>& b) { b.data.numSamples = -5; },
	    [] (Block<float>& b) { b.input.numChannels = 1; },
	    [] (Block<float>& b) { b.output.numChannels = 0; },
	    [] (Block<float>& b) { b.input.numChannels = -2; },
	    [] (Block<float>& b) { b.input.channelBuffers32 = nullptr; },
	    [] (Block<float>& b) { b.output.channelBuffers32 = nullptr; },
	    [] (Block<float>& b) { b.ins[1] = nullptr; },
	    [] (Block<float>& b) { b.outs[0] = nullptr; },
	    [] (Block<float>& b) { b.ins[1] = nullptr, b.input.silenceFlags = 3; },
	    [] (Block<float>& b) { b.outs[1] = nullptr, b.input.silenceFlags = 3; },
	    [] (Block<float>& b) { b.input.numChannels = 1, b.input.silenceFlags = 1; },
	};
	auto processor = makeProcessor ();
	TestChanges changes;
	changes.set (7, 0.8);
	for (size_t i = 0; i < std::size (cases); ++i)
	{
		Block<float> block (64);
		block.data.inputParameterChanges = &changes;
		// Each case gets a fresh block, so exactly one damage applies per call, with the same
		// parameter change each time.
		cases[i](block);
		EXPECT_EQ (processor->process (block.data), kResultOk) << "case " << i;
	}

	// Mono in, stereo out: the one channel passes unchanged, the other output is left alone.
	Block<float> mono (64);
	mono.input.numChannels = 1;
	const std::vector<float> rightBefore = mono.outR;
	processor->process (mono.data);
	EXPECT_EQ (mono.outL, mono.inL);
	EXPECT_EQ (mono.outR, rightBefore);
}

TEST (ProcessorAudio, MatchesTheTranscriptionIncludingLongBlocks)
{
	for (bool use64 : {false, true})
	{
		// The announced maximum is 100 samples, while each call below brings 333.
		auto processor = makeProcessor (44100., 100, use64 ? kSample64 : kSample32);
		QXTest::ScalarReference reference (44100.);
		TestChanges changes;
		changes.set (0, 0.6).set (5, 0.9).set (20, 0.1).set (31, 1.);
		reference.settings.level = 0.6;
		reference.settings.bands[4] = 0.9;
		reference.settings.bands[19] = 0.1;
		reference.settings.bands[30] = 1.;
		reference.updateFilters (false);

		// memcmp compares bit patterns, which is stricter than ==: a -0 against a 0 would count as
		// a difference.
		auto check = [&] (auto& block) {
			block.data.inputParameterChanges = &changes;
			processor->process (block.data); // 333 samples: longer than the announced 100
			// The copies give vectors of the block's sample type and length; the reference
			// overwrites their contents.
			auto expectL = block.inL, expectR = block.inR;
			reference.process (block.inL.data (), block.inR.data (), expectL.data (), expectR.data (), 333);
			EXPECT_EQ (0, std::memcmp (expectL.data (), block.outL.data (), expectL.size () * sizeof (expectL[0])));
			EXPECT_EQ (0, std::memcmp (expectR.data (), block.outR.data (), expectR.size () * sizeof (expectR[0])));
		};
		if (use64)
		{
			Block<double> block (333);
			check (block);
		}
		else
		{
			Block<float> block (333);
			check (block);
		}
	}
}

TEST (ProcessorAudio, InPlaceEqualsSeparateBuffers)
{
	auto separate = makeProcessor ();
	auto inPlace = makeProcessor ();
	TestChanges changes;
	changes.set (3, 0.1).set (25, 0.95);
	// The second block's true argument makes the outputs share the input buffers, which is why the
	// result is read back from b.inL and b.inR.
	Block<float> a (200), b (200, true);
	a.data.inputParameterChanges = b.data.inputParameterChanges = &changes;
	separate->process (a.data);
	inPlace->process (b.data);
	EXPECT_EQ (a.outL, b.inL);
	EXPECT_EQ (a.outR, b.inR);
}

TEST (ProcessorSilence, FlaggedSilenceContinuesTheTailThenIsZeroFilledAtRest)
{
	// Two processors alike; one is then told that its input is silent, the other gets zeros.
	auto processor = makeProcessor ();
	auto zeros = makeProcessor ();
	TestChanges changes;
	changes.set (10, 0.9);
	// A warm-up block with band ID 10 raised leaves the filters of both processors ringing.
	for (auto* p : {processor.get (), zeros.get ()})
	{
		Block<float> warmup (64);
		warmup.data.inputParameterChanges = &changes;
		p->process (warmup.data);
	}

	// While the filters ring, silence is equalised like zeros.
	int64 equalised = 0;
	for (;; equalised += 64)
	{
		Block<float> block (64), twin (64);
		block.outR = block.inR;            // right output shares nothing, but holds data
		block.outs[1] = block.inR.data (); // right channel processed in place
		block.output.channelBuffers32 = block.outs;
		const std::vector<float> rightBefore = block.inR;
		block.input.silenceFlags = 3 | (1ull << 40); // both channels (higher bits do not matter)
		block.output.silenceFlags = 3;
		processor->process (block.data);
		// The output flags are preset to 3. While the filters ring, the processor clears them and
		// writes equalised samples; once the tail is over it reports silence.
		if (block.output.silenceFlags != 0)
		{
			// At the end of the tail the output flags copy the input's, high bit included, and the
			// left output is zero-filled.
			EXPECT_EQ (block.output.silenceFlags, block.input.silenceFlags);
			EXPECT_EQ (block.outL, std::vector<float> (64, 0.f));
			EXPECT_EQ (block.inR, rightBefore); // shared buffer untouched
			break;
		}
		// The twin gets real zeros, so its output shows what the ringing filters produce.
		std::fill (twin.inL.begin (), twin.inL.end (), 0.f);
		std::fill (twin.inR.begin (), twin.inR.end (), 0.f);
		zeros->process (twin.data);
		ASSERT_EQ (block.outL, twin.outL) << "after " << equalised << " samples of silence";
		ASSERT_EQ (block.inR, twin.outR);
	}
	// (t + 63) / 64 * 64 rounds the tail up to whole 64-sample blocks: a tail of 100 samples would
	// give 128.
	EXPECT_EQ (equalised, (QXTail::samples (48000.) + 63) / 64 * 64);
	// Every state pair checked here is zero once the tail is over, so the next sound starts from
	// rest.
	for (int f = 0; f < 62; ++f)
		ASSERT_TRUE (processor->equaliser ().w1[f] == 0. && processor->equaliser ().w2[f] == 0.);

	// At rest, silence costs nothing; a channel with sound is equalised.
	Block<float> rest (64);
	rest.input.silenceFlags = 3;
	processor->process (rest.data);
	// At rest, silent input leaves the output flags at 3 and the output zero-filled.
	EXPECT_EQ (rest.output.silenceFlags, 3u);
	EXPECT_EQ (rest.outL, std::vector<float> (64, 0.f));
	Block<float> half (64);
	// Only the left channel is flagged silent, so the right carries sound. The block is equalised,
	// the flags are cleared, and the ring counter restarts at the full tail.
	half.input.silenceFlags = 1;
	half.output.silenceFlags = 3;
	processor->process (half.data);
	EXPECT_EQ (half.output.silenceFlags, 0u);
	EXPECT_NE (processor->equaliser ().w1[9], 0.);
	EXPECT_EQ (processor->equaliser ().ringSamplesLeft (), QXTail::samples (48000.));
}

TEST (ProcessorBypass, CopiesBitExactAndResumesFromRest)
{
	auto processor = makeProcessor ();
	ScalarReference reference (48000.);
	TestChanges setup;
	setup.set (0, 0.3).set (12, 0.95);
	reference.settings.level = 0.3;
	reference.settings.bands[11] = 0.95;
	reference.updateFilters (false);
	Block<float> first (128);
	first.data.inputParameterChanges = &setup;
	processor->process (first.data);
	std::vector<float> expectL (128), expectR (128);
	reference.process (first.inL.data (), first.inR.data (), expectL.data (), expectR.data (), 128);
	ASSERT_EQ (first.outL, expectL);

	TestChanges bypassOn;
	bypassOn.set (32, 1.);
	Block<float> bypassed (128);
	// The bypassed output is audio, not silence, so the preset output flags must be cleared.
	bypassed.output.silenceFlags = 3;
	bypassed.data.inputParameterChanges = &bypassOn;
	processor->process (bypassed.data);
	EXPECT_EQ (bypassed.outL, bypassed.inL);
	EXPECT_EQ (bypassed.outR, bypassed.inR);
	EXPECT_EQ (bypassed.output.silenceFlags, 0u);
	// The reference takes the same bypassed block, so the two stay in step for the block that
	// resumes below.
	reference.bypass (bypassed.inL.data (), bypassed.inR.data (), expectL.data (), expectR.data (), 128);

	Block<float> inPlace (128, true);
	const std::vector<float> before = inPlace.inL;
	processor->process (inPlace.data);
	// In place under bypass, the buffer keeps its samples.
	EXPECT_EQ (inPlace.inL, before);

	// Off again: the filters start from rest, the level where it was.
	TestChanges bypassOff;
	bypassOff.set (32, 0.);
	Block<float> resumed (128);
	resumed.data.inputParameterChanges = &bypassOff;
	processor->process (resumed.data);
	reference.process (resumed.inL.data (), resumed.inR.data (), expectL.data (), expectR.data (), 128);
	EXPECT_EQ (resumed.outL, expectL);
	EXPECT_EQ (resumed.outR, expectR);
}

TEST (ProcessorTail, ReportsTheTailOfTheRateTheFiltersAreDesignedFor)
{
	auto processor = makeProcessor (96000., 256, kSample32, false);
	EXPECT_EQ (processor->getTailSamples (), static_cast<uint32> (QXTail::samples (96000.)));
	EXPECT_GT (processor->getTailSamples (), 2u * 96000u); // a 20 Hz band rings for seconds
	ProcessSetup slower {kRealtime, kSample32, 256, 44100.};
	ASSERT_EQ (processor->setupProcessing (slower), kResultOk);
	EXPECT_EQ (processor->getTailSamples (), static_cast<uint32> (QXTail::samples (44100.)));
}

TEST (ProcessorState, SavesAndRestoresAllOrNothing)
{
	auto processor = makeProcessor ();
	PlugSettings wanted;
	wanted.level = 0.2;
	wanted.bands[30] = 0.9;
	wanted.bypass = true;
	// streamOf writes the settings into a stream for setState to read.
	EXPECT_EQ (processor->setState (streamOf (wanted)), kResultOk);
	PlugSettings saved = stateOf (*processor);
	EXPECT_EQ (saved.level, 0.2);
	EXPECT_EQ (saved.bands[30], 0.9);
	EXPECT_TRUE (saved.bypass);

	auto shortStream = owned (new MemoryStream);
	int32 written = 0;
	char bytes[100] = {};
	// 100 zero bytes are too short for a state. Like a null stream, they are refused and leave the
	// previous state whole.
	shortStream->write (bytes, sizeof (bytes), &written);
	shortStream->seek (0, IBStream::kIBSeekSet, nullptr);
	EXPECT_EQ (processor->setState (shortStream), kResultFalse);
	EXPECT_EQ (processor->setState (nullptr), kResultFalse);
	saved = stateOf (*processor);
	EXPECT_EQ (saved.level, 0.2);
	EXPECT_TRUE (saved.bypass);
}

TEST (ProcessorState, StateSetWhileActiveReachesTheNextBlockAndGetState)
{
	auto processor = makeProcessor ();
	PlugSettings wanted;
	wanted.bands[17] = 1.;
	ASSERT_EQ (processor->setState (streamOf (wanted)), kResultOk);
	EXPECT_EQ (stateOf (*processor).bands[17], 1.); // before any block

	Block<float> block (64);
	TestChanges changes;
	changes.set (0, 0.5);
	block.data.inputParameterChanges = &changes;
	processor->process (block.data);
	// The state set earlier reaches the equaliser at the next block: band 18's filter becomes
	// active.
	EXPECT_TRUE (processor->equaliser ().isBandActive (17));
	const PlugSettings saved = stateOf (*processor);
	EXPECT_EQ (saved.bands[17], 1.);
	EXPECT_EQ (saved.level, 0.5); // the block's own change on top
}

TEST (ProcessorLifecycle, ReactivationSizesBuffersAndClearsStates)
{
	auto processor = makeProcessor (48000., 64);
	TestChanges changes;
	changes.set (4, 0.1);
	Block<float> block (64);
	block.data.inputParameterChanges = &changes;
	processor->process (block.data);
	// The band's filter has state after processing.
	ASSERT_NE (processor->equaliser ().w1[3], 0.);

	processor->setActive (false);
	ProcessSetup larger {kRealtime, kSample32, 4096, 48000.};
	processor->setupProcessing (larger);
	processor->setActive (true);
	// Reactivation clears the filter states, takes the new 4096-sample maximum and has a work
	// buffer allocated.
	EXPECT_EQ (processor->equaliser ().w1[3], 0.);
	EXPECT_EQ (processor->equaliser ().maxBlockSize, 4096);
	EXPECT_NE (processor->equaliser ().workLeft, nullptr);
}

TEST (ProcessorLifecycle, InactiveProcessorPassesAudioThrough)
{
	auto inactive = makeProcessor (48000., 64, kSample32, false);
	TestChanges changes;
	changes.set (4, 0.1);
	Block<float> block (500);
	block.data.inputParameterChanges = &changes;
	// Left inactive, the processor still returns ok and copies input to output, with the band
	// change making no difference.
	EXPECT_EQ (inactive->process (block.data), kResultOk);
	EXPECT_EQ (block.outL, block.inL);
	EXPECT_EQ (block.outR, block.inR);
}

TEST (ProcessorLifecycle, NoAnnouncedMaximumBlockStillEqualises)
{
	// 0 and -5 announce no usable maximum. Activation still settles on a positive size, and
	// 3000-sample blocks must match the reference exactly.
	for (int32 maxBlock : {0, -5})
	{
		SCOPED_TRACE (maxBlock);
		auto processor = makeProcessor (48000., maxBlock, kSample32, false);
		ASSERT_EQ (processor->setActive (true), kResultOk);
		EXPECT_GT (processor->equaliser ().maxBlockSize, 0);
		expectTranscription (*processor, 48000., {{4, 0.1}, {30, 0.8}}, 3000);
	}
}

} // namespace
