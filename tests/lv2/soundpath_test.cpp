// The sound for the UI over the atom ports: a request through `sound_request` is answered in the
// same run through `sound_data` with the frames that went in and came out since the last answer;
// without requests nothing is written. The answer never outgrows the host's buffer.
#include "lv2/common/qxlv2sound.h"
#include "tests/lv2/lv2signals.h"

#include <lv2/atom/util.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace QXLV2Test;

struct Answer
{
	int64_t time {-1};
	double sampleRate {0.};
	int64_t firstFrame {-1};
	int64_t dropped {-1};
	std::vector<float> values; // 4 a frame
};

class LV2SoundPath : public ::testing::Test
{
protected:
	void SetUp () override
	{
		ASSERT_TRUE (plugin.valid ());
		plugin.connectControls ();
		plugin.control (QXLV2::kFirstBand + 17) = 12.f;
		plugin.control (QXLV2::kLevel) = -6.f;
		plugin.connect (QXLV2::kSoundRequest, requests.sequence ());
		plugin.connect (QXLV2::kSoundData, answers.sequence ());
		plugin.activate ();
	}

	// One run of `frames` frames of `input` from `first`, with requests at the frames given; the
	// answers it wrote.
	std::vector<Answer> run (const Stereo& input, size_t first, uint32_t frames, std::vector<int64_t> requestTimes)
	{
		requests.clearForInput (plugin.uris.map (LV2_ATOM__Sequence));
		for (int64_t time : requestTimes)
			addRequest (time);
		answers.offerForOutput (plugin.uris.map (LV2_ATOM__Chunk));
		output.left.resize (input.frames ());
		output.right.resize (input.frames ());
		plugin.connect (QXLV2::kInL, const_cast<float*> (&input.left[first]));
		plugin.connect (QXLV2::kInR, const_cast<float*> (&input.right[first]));
		plugin.connect (QXLV2::kOutL, &output.left[first]);
		plugin.connect (QXLV2::kOutR, &output.right[first]);
		plugin.run (frames);
		return readAnswers ();
	}

	void addRequest (int64_t time)
	{
		LV2_Atom_Sequence* sequence = requests.sequence ();
		auto* event = reinterpret_cast<LV2_Atom_Event*> (reinterpret_cast<uint8_t*> (LV2_ATOM_BODY (sequence)) +
		                                                 sequence->atom.size);
		event->time.frames = time;
		auto* object = reinterpret_cast<LV2_Atom_Object*> (&event->body);
		object->atom.type = plugin.uris.map (LV2_ATOM__Object);
		object->atom.size = sizeof (LV2_Atom_Object_Body);
		object->body.id = 0;
		object->body.otype = plugin.uris.map (QXLV2::kSoundRequestUri);
		sequence->atom.size += lv2_atom_pad_size (sizeof (LV2_Atom_Event) + object->atom.size);
	}

	std::vector<Answer> readAnswers ()
	{
		std::vector<Answer> found;
		LV2_Atom_Sequence* sequence = answers.sequence ();
		EXPECT_EQ (sequence->atom.type, plugin.uris.map (LV2_ATOM__Sequence));
		LV2_ATOM_SEQUENCE_FOREACH (sequence, event)
		{
			Answer answer;
			answer.time = event->time.frames;
			EXPECT_EQ (event->body.type, plugin.uris.map (LV2_ATOM__Object));
			const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
			EXPECT_EQ (object->body.otype, plugin.uris.map (QXLV2::kSoundDataUri));
			const LV2_Atom *rate = nullptr, *firstFrame = nullptr, *dropped = nullptr, *frames = nullptr;
			lv2_atom_object_get (object, plugin.uris.map (QXLV2::kSampleRateUri), &rate,
			                     plugin.uris.map (QXLV2::kFirstFrameUri), &firstFrame,
			                     plugin.uris.map (QXLV2::kDroppedUri), &dropped, plugin.uris.map (QXLV2::kFramesUri),
			                     &frames, 0);
			if (rate && rate->type == plugin.uris.map (LV2_ATOM__Double))
				answer.sampleRate = reinterpret_cast<const LV2_Atom_Double*> (rate)->body;
			if (firstFrame && firstFrame->type == plugin.uris.map (LV2_ATOM__Long))
				answer.firstFrame = reinterpret_cast<const LV2_Atom_Long*> (firstFrame)->body;
			if (dropped && dropped->type == plugin.uris.map (LV2_ATOM__Long))
				answer.dropped = reinterpret_cast<const LV2_Atom_Long*> (dropped)->body;
			if (frames && frames->type == plugin.uris.map (LV2_ATOM__Vector))
			{
				const auto* vector = reinterpret_cast<const LV2_Atom_Vector*> (frames);
				EXPECT_EQ (vector->body.child_type, plugin.uris.map (LV2_ATOM__Float));
				EXPECT_EQ (vector->body.child_size, sizeof (float));
				const auto* values = reinterpret_cast<const float*> (vector + 1);
				answer.values.assign (values,
				                      values + (vector->atom.size - sizeof (LV2_Atom_Vector_Body)) / sizeof (float));
			}
			found.push_back (answer);
		}
		return found;
	}

	// Frames `first` .. `first + count - 1` as an answer carries them.
	std::vector<float> framesOf (const Stereo& input, size_t first, size_t count) const
	{
		std::vector<float> values;
		for (size_t n = first; n < first + count; ++n)
			values.insert (values.end (), {input.left[n], input.right[n], output.left[n], output.right[n]});
		return values;
	}

	Instance plugin {48000.};
	SequenceBuffer requests {1024};
	SequenceBuffer answers {QXLV2::kSoundDataMinimumSize};
	Stereo output;
};

TEST_F (LV2SoundPath, ARequestIsAnsweredWithWhatWentThroughSinceTheLastAnswer)
{
	const Stereo input = noiseSignal (48000, 7);
	// Nothing asked, nothing written: an empty sequence each run.
	for (size_t first = 0; first < 4800; first += 480)
		EXPECT_TRUE (run (input, first, 480, {}).empty ());

	// Asked in the run of frames 4800..5279: that run's frames.
	std::vector<Answer> answered = run (input, 4800, 480, {100});
	ASSERT_EQ (answered.size (), 1u);
	EXPECT_EQ (answered[0].time, 100);
	EXPECT_EQ (answered[0].sampleRate, 48000.);
	EXPECT_EQ (answered[0].dropped, 0);
	const int64_t firstIndex = answered[0].firstFrame;
	EXPECT_EQ (answered[0].values, framesOf (input, 4800, 480));
	EXPECT_NE (output.left[5000], input.left[5000]); // equalised, so input and output differ

	// Two runs later, asked again: both runs' frames, the index going on.
	EXPECT_TRUE (run (input, 5280, 480, {}).empty ());
	answered = run (input, 5760, 480, {0});
	ASSERT_EQ (answered.size (), 1u);
	EXPECT_EQ (answered[0].firstFrame, firstIndex + 480);
	EXPECT_EQ (answered[0].dropped, 0);
	EXPECT_EQ (answered[0].values, framesOf (input, 5280, 960));

	// Two requests in one run get one answer.
	answered = run (input, 6240, 480, {10, 200});
	ASSERT_EQ (answered.size (), 1u);
	EXPECT_EQ (answered[0].time, 200);
	EXPECT_EQ (answered[0].values, framesOf (input, 6240, 480));

	// A request in a run of 0 frames answers with nothing new: no answer.
	EXPECT_TRUE (run (input, 6720, 0, {0}).empty ());

	// Over a second without requests the tap is off: a request then gets only its own run.
	const Stereo idle = noiseSignal (960, 11);
	for (int runs = 0; runs < 51; ++runs)
		EXPECT_TRUE (run (idle, 0, 960, {}).empty ());
	const Stereo later = noiseSignal (960, 8);
	answered = run (later, 0, 960, {0});
	ASSERT_EQ (answered.size (), 1u);
	EXPECT_EQ (answered[0].values, framesOf (later, 0, 960));
}

TEST_F (LV2SoundPath, AnAnswerFitsTheHostsBufferAndSaysWhatItLeftOut)
{
	const Stereo input = noiseSignal (20000, 9);
	run (input, 0, 1000, {0});
	// A run longer than an answer may carry: the newest frames, the others counted as dropped.
	std::vector<Answer> answered = run (input, 1000, 10000, {0});
	ASSERT_EQ (answered.size (), 1u);
	EXPECT_EQ (answered[0].values.size (), static_cast<size_t> (QXLV2::kMaxReplyFrames) * 4);
	EXPECT_EQ (answered[0].dropped, 10000 - QXLV2::kMaxReplyFrames);
	EXPECT_EQ (answered[0].values, framesOf (input, 11000 - QXLV2::kMaxReplyFrames, QXLV2::kMaxReplyFrames));

	// A host's buffer smaller than the port asks for: as many of the newest frames as fit.
	SequenceBuffer small (4096);
	plugin.connect (QXLV2::kSoundData, small.sequence ());
	requests.clearForInput (plugin.uris.map (LV2_ATOM__Sequence));
	addRequest (0);
	small.offerForOutput (plugin.uris.map (LV2_ATOM__Chunk));
	plugin.connect (QXLV2::kInL, const_cast<float*> (&input.left[11000]));
	plugin.connect (QXLV2::kInR, const_cast<float*> (&input.right[11000]));
	plugin.connect (QXLV2::kOutL, &output.left[11000]);
	plugin.connect (QXLV2::kOutR, &output.right[11000]);
	plugin.run (1000);
	const LV2_Atom_Sequence* sequence = small.sequence ();
	EXPECT_LE (sequence->atom.size, small.capacity ());
	int events = 0;
	LV2_ATOM_SEQUENCE_FOREACH (sequence, event)
	{
		++events;
		EXPECT_GT (event->body.size, 3000u);
	}
	EXPECT_EQ (events, 1);
}

// What is not a request, or does not fit in its sequence, is passed over; a request's time beyond
// the run is answered at the run's last frame.
TEST_F (LV2SoundPath, OnlyWellFormedRequestsAreAnswered)
{
	const Stereo input = noiseSignal (2048, 13);
	struct Case
	{
		const char* what;
		LV2_URID type;
		uint32_t size;
		LV2_URID otype;
	};
	const Case cases[] {
	    {"an object of another type", plugin.uris.map (LV2_ATOM__Object), sizeof (LV2_Atom_Object_Body),
	     plugin.uris.map (QXLV2::kSoundDataUri)},
	    {"not an object", plugin.uris.map (LV2_ATOM__Int), sizeof (LV2_Atom_Object_Body),
	     plugin.uris.map (QXLV2::kSoundRequestUri)},
	    {"an object too short for its body", plugin.uris.map (LV2_ATOM__Object), 4,
	     plugin.uris.map (QXLV2::kSoundRequestUri)},
	    {"larger than its sequence", plugin.uris.map (LV2_ATOM__Object), 4096,
	     plugin.uris.map (QXLV2::kSoundRequestUri)},
	};
	size_t first = 0;
	for (const Case& c : cases)
	{
		requests.clearForInput (plugin.uris.map (LV2_ATOM__Sequence));
		addRequest (0);
		LV2_Atom_Sequence* sequence = requests.sequence ();
		auto* object = reinterpret_cast<LV2_Atom_Object*> (&reinterpret_cast<LV2_Atom_Event*> (sequence + 1)->body);
		object->atom.type = c.type;
		object->atom.size = c.size;
		object->body.otype = c.otype;
		answers.offerForOutput (plugin.uris.map (LV2_ATOM__Chunk));
		plugin.connect (QXLV2::kInL, const_cast<float*> (&input.left[first]));
		plugin.connect (QXLV2::kInR, const_cast<float*> (&input.right[first]));
		output = Stereo (input.frames ());
		plugin.connect (QXLV2::kOutL, &output.left[first]);
		plugin.connect (QXLV2::kOutR, &output.right[first]);
		plugin.run (256);
		EXPECT_TRUE (readAnswers ().empty ()) << c.what;
		first += 256;
	}
	const std::vector<Answer> answered = run (input, first, 256, {5000});
	ASSERT_EQ (answered.size (), 1u);
	EXPECT_EQ (answered[0].time, 255);
	EXPECT_EQ (answered[0].values, framesOf (input, first, 256));
}

TEST (LV2SoundPathWithoutMap, RequestsAreIgnoredAndNothingIsWritten)
{
	Instance plugin (48000., Instance::Features::none);
	UridMap uris;
	SequenceBuffer requests (1024), answers (4096);
	requests.clearForInput (uris.map (LV2_ATOM__Sequence));
	answers.offerForOutput (uris.map (LV2_ATOM__Chunk));
	const LV2_Atom_Sequence before = *answers.sequence ();
	const Stereo input = noiseSignal (256, 10);
	Stereo output (256);
	plugin.connect (QXLV2::kSoundRequest, requests.sequence ());
	plugin.connect (QXLV2::kSoundData, answers.sequence ());
	plugin.connect (QXLV2::kInL, const_cast<float*> (input.left.data ()));
	plugin.connect (QXLV2::kInR, const_cast<float*> (input.right.data ()));
	plugin.connect (QXLV2::kOutL, output.left.data ());
	plugin.connect (QXLV2::kOutR, output.right.data ());
	plugin.activate ();
	plugin.run (256);
	EXPECT_EQ (std::memcmp (&before, answers.sequence (), sizeof before), 0);
	EXPECT_TRUE (output == input);
}

} // namespace
