// The editor's settings kept by the plug-in: a settings message read by run() is what the state
// interface saves, a restored block is what a settings request is answered with, and messages that
// are not one whole block of a bounded size leave the kept block as it was.
#include "lv2/common/qxlv2editorsettings.h"
#include "lv2/common/qxlv2sound.h"
#include "source/plugeditorsettings.h"
#include "tests/lv2/lv2testhost.h"

#include <lv2/atom/util.h>
#include <lv2/state/state.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <thread>

namespace {

using namespace QXLV2Test;
using Bytes = std::vector<uint8_t>;

// A state map as a host keeps one.
struct SavedValue
{
	Bytes bytes;
	uint32_t type {0};
	uint32_t flags {0};
};
using StateMap = std::map<uint32_t, SavedValue>;

LV2_State_Status storeValue (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                             uint32_t flags)
{
	const auto* bytes = static_cast<const uint8_t*> (value);
	(*static_cast<StateMap*> (handle))[key] = {Bytes (bytes, bytes + size), type, flags};
	return LV2_STATE_SUCCESS;
}

const void* retrieveValue (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
{
	const StateMap& state = *static_cast<const StateMap*> (handle);
	const auto found = state.find (key);
	if (found == state.end ())
		return nullptr;
	*size = found->second.bytes.size ();
	*type = found->second.type;
	*flags = found->second.flags;
	return found->second.bytes.data ();
}

Bytes settingsBlock (uint16_t zoomPercent, PlugEditorSettings::Analyser analyser)
{
	PlugEditorSettings settings;
	settings.zoomPercent = zoomPercent;
	settings.analyser = analyser;
	return settings.toBytes ();
}

class LV2EditorSettingsState : public ::testing::Test
{
protected:
	void SetUp () override
	{
		ASSERT_TRUE (plugin.valid ());
		state = static_cast<const LV2_State_Interface*> (plugin.extensionData (LV2_STATE__interface));
		ASSERT_NE (state, nullptr);
		plugin.connectControls ();
		plugin.connect (QXLV2::kSoundRequest, requests.sequence ());
		plugin.connect (QXLV2::kSoundData, answers.sequence ());
		for (uint32_t port : {QXLV2::kInL, QXLV2::kInR, QXLV2::kOutL, QXLV2::kOutR})
			plugin.connect (port, audio[port].data ());
		plugin.activate ();
		requests.clearForInput (plugin.uris.map (LV2_ATOM__Sequence));
	}

	LV2_URID uri (const char* text) { return plugin.uris.map (text); }

	// Appends an event: an object of `otype` with, if `chunkType` is not 0, the key's property of
	// that type holding `value`; `declaredSize` overrides the property's size when not 0.
	void addEvent (int64_t time, const char* otype, LV2_URID chunkType = 0, const Bytes& value = {},
	               uint32_t declaredSize = 0)
	{
		LV2_Atom_Sequence* sequence = requests.sequence ();
		auto* event = reinterpret_cast<LV2_Atom_Event*> (reinterpret_cast<uint8_t*> (LV2_ATOM_BODY (sequence)) +
		                                                 sequence->atom.size);
		event->time.frames = time;
		auto* object = reinterpret_cast<LV2_Atom_Object*> (&event->body);
		object->atom.type = uri (LV2_ATOM__Object);
		object->atom.size = sizeof (LV2_Atom_Object_Body);
		object->body = {0, uri (otype)};
		if (chunkType)
		{
			auto* property = reinterpret_cast<LV2_Atom_Property_Body*> (object + 1);
			property->key = uri (QXLV2::kEditorSettingsKeyUri);
			property->context = 0;
			property->value.type = chunkType;
			property->value.size = declaredSize ? declaredSize : static_cast<uint32_t> (value.size ());
			if (!value.empty ())
				std::memcpy (property + 1, value.data (), value.size ());
			object->atom.size += sizeof (LV2_Atom_Property_Body) + lv2_atom_pad_size (value.size ());
		}
		sequence->atom.size += lv2_atom_pad_size (sizeof (LV2_Atom_Event) + object->atom.size);
	}

	// One run with the events added since the last; the settings answers it wrote (their times in
	// `times`), after checking that the answers' times never go back. `stateChanged` counts the
	// run's notices that the state changed, each of which must be the run's last event.
	std::vector<Bytes> run (std::vector<int64_t>* times = nullptr)
	{
		answers.offerForOutput (uri (LV2_ATOM__Chunk));
		plugin.run (kFrames);
		requests.clearForInput (uri (LV2_ATOM__Sequence));
		std::vector<Bytes> found;
		int64_t last = 0;
		stateChanged = 0;
		LV2_ATOM_SEQUENCE_FOREACH (answers.sequence (), event)
		{
			EXPECT_EQ (stateChanged, 0) << "an event after the notice";
			EXPECT_GE (event->time.frames, last);
			last = event->time.frames;
			const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
			stateChanged += object->body.otype == uri (LV2_STATE__StateChanged);
			if (object->body.otype != uri (QXLV2::kEditorSettingsUri))
				continue;
			const LV2_Atom* chunk = nullptr;
			lv2_atom_object_get (object, uri (QXLV2::kEditorSettingsKeyUri), &chunk, 0);
			EXPECT_TRUE (chunk && chunk->type == uri (LV2_ATOM__Chunk));
			if (!chunk)
				continue;
			const auto* bytes = reinterpret_cast<const uint8_t*> (chunk + 1);
			found.emplace_back (bytes, bytes + chunk->size);
			if (times)
				times->push_back (event->time.frames);
		}
		return found;
	}

	StateMap save ()
	{
		StateMap saved;
		EXPECT_EQ (state->save (plugin.instanceHandle (), storeValue, &saved, 0, nullptr), LV2_STATE_SUCCESS);
		return saved;
	}

	void restore (const StateMap& saved)
	{
		EXPECT_EQ (state->restore (plugin.instanceHandle (), retrieveValue, const_cast<StateMap*> (&saved), 0, nullptr),
		           LV2_STATE_SUCCESS);
	}

	static constexpr uint32_t kFrames = 64;
	Instance plugin {48000.};
	std::vector<float> audio[4] {std::vector<float> (kFrames, 0.25f), std::vector<float> (kFrames, 0.25f),
	                             std::vector<float> (kFrames), std::vector<float> (kFrames)};
	const LV2_State_Interface* state {nullptr};
	SequenceBuffer requests, answers;
	int stateChanged {0};
};

TEST_F (LV2EditorSettingsState, AMessageIsSavedAsItCameAndARequestIsAnsweredWithIt)
{
	EXPECT_TRUE (save ().empty ()) << "nothing kept before the UI sent settings";
	addEvent (0, QXLV2::kEditorSettingsRequestUri);
	EXPECT_TRUE (run ().empty ()) << "no answer while nothing is kept";

	const Bytes block = settingsBlock (150, PlugEditorSettings::Analyser::inputAndOutput);
	addEvent (0, QXLV2::kEditorSettingsUri, uri (LV2_ATOM__Chunk), block);
	EXPECT_TRUE (run ().empty ()) << "a message alone is not answered";
	const StateMap saved = save ();
	ASSERT_EQ (saved.size (), 1u);
	const SavedValue& value = saved.begin ()->second;
	EXPECT_EQ (saved.begin ()->first, uri (QXLV2::kEditorSettingsKeyUri));
	EXPECT_EQ (value.type, uri (LV2_ATOM__Chunk));
	EXPECT_EQ (value.flags, uint32_t (LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE));
	EXPECT_EQ (value.bytes, block);

	// A request in the same run as a sound request earlier in it: both answered, in time order.
	addEvent (40, QXLV2::kSoundRequestUri);
	addEvent (10, QXLV2::kEditorSettingsRequestUri);
	std::vector<int64_t> times;
	EXPECT_EQ (run (&times), std::vector<Bytes> {block});
	EXPECT_EQ (times, std::vector<int64_t> {40});

	// Kept also by an instance with nowhere to answer.
	const Bytes next = settingsBlock (50, PlugEditorSettings::Analyser::output);
	plugin.connect (QXLV2::kSoundData, nullptr);
	addEvent (0, QXLV2::kEditorSettingsUri, uri (LV2_ATOM__Chunk), next);
	plugin.run (kFrames);
	EXPECT_EQ (save ().begin ()->second.bytes, next);
}

TEST_F (LV2EditorSettingsState, ARestoredBlockIsWhatTheUIGetsAndAStateWithoutOneClearsIt)
{
	const Bytes earlier = settingsBlock (75, PlugEditorSettings::Analyser::off);
	addEvent (0, QXLV2::kEditorSettingsUri, uri (LV2_ATOM__Chunk), earlier);
	run ();

	const Bytes stored = settingsBlock (200, PlugEditorSettings::Analyser::inputAndOutput);
	StateMap project;
	project[uri (QXLV2::kEditorSettingsKeyUri)] = {stored, uri (LV2_ATOM__Chunk),
	                                               LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE};
	restore (project);
	addEvent (0, QXLV2::kEditorSettingsRequestUri);
	EXPECT_EQ (run (), std::vector<Bytes> {stored});
	EXPECT_EQ (save ().begin ()->second.bytes, stored);

	// A project saved before the plug-in kept settings, or with a value it cannot take.
	StateMap damaged;
	damaged[uri (QXLV2::kEditorSettingsKeyUri)] = {Bytes (5, 1), uri (LV2_ATOM__Chunk), 0};
	for (const StateMap& other : {StateMap {}, damaged})
	{
		restore (project);
		restore (other);
		addEvent (0, QXLV2::kEditorSettingsRequestUri);
		EXPECT_TRUE (run ().empty ());
		EXPECT_TRUE (save ().empty ());
	}
}

// A host learns that its project changed when the user changes an editor setting (a different
// block), not when the UI sends the block kept already, an unusable one, or one the host restored.
TEST_F (LV2EditorSettingsState, AChangedBlockTellsTheHostThatTheStateChanged)
{
	const Bytes first = settingsBlock (150, PlugEditorSettings::Analyser::output);
	const Bytes second = settingsBlock (100, PlugEditorSettings::Analyser::output);
	Bytes unusable = second;
	unusable[0] = 'X';
	struct Step
	{
		const char* what;
		Bytes sent;
		int notices;
	};
	const Step steps[] {
	    {"a first block", first, 1},
	    {"the same block again", first, 0},
	    {"another block", second, 1},
	    {"an unusable block", unusable, 0},
	};
	for (const Step& step : steps)
	{
		addEvent (5, QXLV2::kEditorSettingsUri, uri (LV2_ATOM__Chunk), step.sent);
		addEvent (20, QXLV2::kSoundRequestUri);
		addEvent (10, QXLV2::kEditorSettingsRequestUri);
		EXPECT_EQ (run ().size (), 1u) << step.what;
		EXPECT_EQ (stateChanged, step.notices) << step.what;
		EXPECT_EQ (run ().size (), 0u) << step.what;
		EXPECT_EQ (stateChanged, 0) << step.what << ": told once";
	}

	StateMap project;
	project[uri (QXLV2::kEditorSettingsKeyUri)] = {first, uri (LV2_ATOM__Chunk),
	                                               LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE};
	restore (project);
	run ();
	EXPECT_EQ (stateChanged, 0) << "after a restore";

	// With nowhere to write it, the notice waits for the next run that has room.
	plugin.connect (QXLV2::kSoundData, nullptr);
	addEvent (0, QXLV2::kEditorSettingsUri, uri (LV2_ATOM__Chunk), second);
	plugin.run (kFrames);
	requests.clearForInput (uri (LV2_ATOM__Sequence));
	plugin.connect (QXLV2::kSoundData, answers.sequence ());
	run ();
	EXPECT_EQ (stateChanged, 1) << "a change made while the output had no buffer";
}

TEST_F (LV2EditorSettingsState, MessagesThatAreNotOneWholeBlockAreIgnored)
{
	const Bytes kept = settingsBlock (125, PlugEditorSettings::Analyser::output);
	addEvent (0, QXLV2::kEditorSettingsUri, uri (LV2_ATOM__Chunk), kept);
	run ();

	const Bytes good = settingsBlock (50, PlugEditorSettings::Analyser::off);
	Bytes wrongMagic = good;
	wrongMagic[0] = 'X';
	Bytes shortened (good.begin (), good.end () - 6);
	Bytes oversized = good;
	oversized.resize (QXLV2::kMaxEditorSettingsBytes + 4);
	const uint32_t fields = static_cast<uint32_t> (oversized.size () - PlugEditorSettings::kHeaderBytes);
	std::memcpy (&oversized[8], &fields, sizeof fields); // a header that agrees with the size
	struct Case
	{
		const char* what;
		const char* chunkType;
		Bytes value;
		uint32_t declaredSize;
	};
	const Case cases[] {
	    {"not a chunk", LV2_ATOM__String, good, 0},
	    {"not a settings block", LV2_ATOM__Chunk, wrongMagic, 0},
	    {"shorter than its header says", LV2_ATOM__Chunk, shortened, 0},
	    {"larger than the plug-in keeps", LV2_ATOM__Chunk, oversized, 0},
	    {"a size beyond the message", LV2_ATOM__Chunk, good, 4000},
	    {"empty", LV2_ATOM__Chunk, {}, 0},
	};
	for (const Case& c : cases)
	{
		addEvent (0, QXLV2::kEditorSettingsUri, uri (c.chunkType), c.value, c.declaredSize);
		addEvent (0, QXLV2::kEditorSettingsRequestUri);
		EXPECT_EQ (run (), std::vector<Bytes> {kept}) << c.what;
	}
	// Without the property at all.
	addEvent (0, QXLV2::kEditorSettingsUri);
	addEvent (0, QXLV2::kEditorSettingsRequestUri);
	EXPECT_EQ (run (), std::vector<Bytes> {kept}) << "no property";
}

// save() on another thread while run() keeps taking new settings: every saved block is one that
// was sent, whole (never half of one and half of the next).
TEST_F (LV2EditorSettingsState, SaveBesideRunSavesWholeBlocks)
{
	const Bytes blocks[2] = {settingsBlock (60, PlugEditorSettings::Analyser::off),
	                         settingsBlock (190, PlugEditorSettings::Analyser::inputAndOutput)};
	addEvent (0, QXLV2::kEditorSettingsUri, uri (LV2_ATOM__Chunk), blocks[0]);
	run ();
	std::atomic<bool> done {false};
	std::thread runs ([&] {
		for (int round = 0; round < 2000; ++round)
		{
			addEvent (0, QXLV2::kEditorSettingsUri, uri (LV2_ATOM__Chunk), blocks[round % 2]);
			answers.offerForOutput (uri (LV2_ATOM__Chunk));
			plugin.run (kFrames);
			requests.clearForInput (uri (LV2_ATOM__Sequence));
		}
		done = true;
	});
	int saves = 0;
	int torn = 0;
	while (!done || saves == 0)
	{
		StateMap saved;
		state->save (plugin.instanceHandle (), storeValue, &saved, 0, nullptr);
		const Bytes& bytes = saved[uri (QXLV2::kEditorSettingsKeyUri)].bytes;
		torn += bytes != blocks[0] && bytes != blocks[1];
		++saves;
	}
	runs.join ();
	EXPECT_EQ (torn, 0) << "of " << saves << " saves";
}

} // namespace
