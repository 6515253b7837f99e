// The controller's own state (the editor's settings block) through getState and setState, against
// byte images built here, damaged, truncated and from a later version.
#include "source/plugcontroller.h"
#include "source/plugeditorsettings.h"

#include "base/source/updatehandler.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Analyser = PlugEditorSettings::Analyser;
using Speed = PlugEditorSettings::Speed;
using Slot = PlugEditorSettings::Slot;

// Version 2's fields after the analyser's two: zoom, active slot, held flag, the other slot's values.
std::vector<uint8_t> version2Fields (uint16_t zoom, uint8_t slot, uint8_t held, double value)
{
	std::vector<uint8_t> fields {static_cast<uint8_t> (zoom), static_cast<uint8_t> (zoom >> 8), slot, held};
	for (size_t i = 0; i < PlugEditorSettings::kSlotValues; ++i)
	{
		uint64_t bits = 0;
		std::memcpy (&bits, &value, sizeof bits);
		for (int shift = 0; shift < 64; shift += 8)
			fields.push_back (static_cast<uint8_t> (bits >> shift));
	}
	return fields;
}

std::vector<uint8_t> concat (std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
	a.insert (a.end (), b.begin (), b.end ());
	return a;
}

// A block: name, version, length and field bytes, each as given.
std::vector<uint8_t> block (const char* name, uint32_t version, uint32_t length, std::vector<uint8_t> fields)
{
	std::vector<uint8_t> bytes (name, name + 4);
	for (uint32_t value : {version, length})
		for (int shift = 0; shift < 32; shift += 8)
			bytes.push_back (static_cast<uint8_t> (value >> shift));
	bytes.insert (bytes.end (), fields.begin (), fields.end ());
	return bytes;
}

struct Controller
{
	Controller () { controller->initialize (&host); }
	~Controller () { controller->terminate (); }

	// setState on these bytes; what it returned.
	tresult load (const std::vector<uint8_t>& bytes)
	{
		auto stream = owned (new MemoryStream);
		int32 written = 0;
		if (!bytes.empty ())
			stream->write (const_cast<uint8_t*> (bytes.data ()), static_cast<int32> (bytes.size ()), &written);
		stream->seek (0, IBStream::kIBSeekSet, nullptr);
		return controller->setState (stream);
	}
	std::vector<uint8_t> save ()
	{
		auto stream = owned (new MemoryStream);
		EXPECT_EQ (controller->getState (stream), kResultOk);
		const auto* data = reinterpret_cast<const uint8_t*> (stream->getData ());
		return {data, data + stream->getSize ()};
	}

	HostApplication host;
	IPtr<PlugController> controller {owned (new PlugController)};
};

TEST (EditorSettings, TheBlockIsWrittenAsDocumented)
{
	Controller c;
	EXPECT_EQ (c.save (), block ("QXED", 2, 262, concat ({1, 0}, version2Fields (100, 0, 0, 0.0))))
	    << "the defaults: output, slow, 100 %, slot A, B empty";
	PlugEditorSettings chosen {Analyser::inputAndOutput, Speed::fast, 150, Slot::b, true};
	chosen.otherSlot.fill (0.25);
	c.controller->setEditorSettings (chosen);
	EXPECT_EQ (c.save (), block ("QXED", 2, 262, concat ({2, 1}, version2Fields (150, 1, 1, 0.25))));
}

TEST (EditorSettings, EverySettingTravelsThroughTheControllersState)
{
	for (Analyser analyser : {Analyser::off, Analyser::output, Analyser::inputAndOutput})
	{
		for (Speed speed : {Speed::slow, Speed::fast})
		{
			Controller from, to;
			from.controller->setEditorSettings ({analyser, speed});
			EXPECT_EQ (to.load (from.save ()), kResultOk);
			EXPECT_EQ (to.controller->getEditorSettings (), (PlugEditorSettings {analyser, speed}));
		}
	}
	for (uint16_t zoom : {50, 75, 137, 200})
	{
		for (Slot slot : {Slot::a, Slot::b})
		{
			Controller from, to;
			PlugEditorSettings settings {Analyser::off, Speed::fast, zoom, slot, true};
			for (size_t i = 0; i < settings.otherSlot.size (); ++i)
				settings.otherSlot[i] = static_cast<double> (i) / 31.0;
			from.controller->setEditorSettings (settings);
			EXPECT_EQ (to.load (from.save ()), kResultOk);
			EXPECT_EQ (to.controller->getEditorSettings (), settings) << zoom;
		}
	}
}

// Whatever a project holds, setState succeeds: what it cannot use gives the defaults, and what a
// later version added is passed over.
TEST (EditorSettings, DamagedOrForeignBlocksGiveTheDefaultsAndLaterVersionsTheirKnownPrefix)
{
	const PlugEditorSettings defaults;
	const PlugEditorSettings chosen {Analyser::inputAndOutput, Speed::fast};
	std::vector<uint8_t> truncatedHeader = block ("QXED", 1, 2, {2, 1});
	truncatedHeader.resize (7);
	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
		PlugEditorSettings expected;
	} cases[] = {
	    {"no block (an older project)", {}, defaults},
	    {"the header cut short", truncatedHeader, defaults},
	    {"another name", block ("QXEE", 1, 2, {2, 1}), defaults},
	    {"version 0", block ("QXED", 0, 2, {2, 1}), defaults},
	    {"fields shorter than the length says", block ("QXED", 1, 3, {2, 1}), defaults},
	    {"a length beyond any block", block ("QXED", 1, 0xffffffffu, {2, 1}), defaults},
	    {"a later version with more fields", block ("QXED", 7, 6, {2, 1, 9, 9, 9, 9}), chosen},
	    {"a later version's unknown values", block ("QXED", 2, 2, {3, 200}), defaults},
	    {"one field only", block ("QXED", 1, 1, {2}), {Analyser::inputAndOutput, Speed::slow}},
	    {"no fields", block ("QXED", 1, 0, {}), defaults},
	    {"a version 1 block: 100 %, slot A, B empty", block ("QXED", 1, 2, {2, 1}), chosen},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		Controller controller;
		controller.controller->setEditorSettings ({Analyser::off, Speed::fast}); // not the defaults
		EXPECT_EQ (controller.load (c.bytes), kResultOk);
		EXPECT_EQ (controller.controller->getEditorSettings (), c.expected);
	}
}

// Zoom and slots each fall back on their own: a bad zoom keeps the slots, a bad slot the zoom.
TEST (EditorSettings, DamagedZoomOrSlotFieldsGiveTheirOwnDefaults)
{
	PlugEditorSettings slotHeld {Analyser::output, Speed::slow, 100, Slot::b, true};
	slotHeld.otherSlot.fill (0.5);
	struct Case
	{
		const char* what;
		std::vector<uint8_t> fields;
		PlugEditorSettings expected;
	} cases[] = {
	    {"zoom below 50 %", concat ({1, 0}, version2Fields (49, 1, 1, 0.5)), slotHeld},
	    {"zoom above 200 %", concat ({1, 0}, version2Fields (201, 1, 1, 0.5)), slotHeld},
	    {"a slot value above 1", concat ({1, 0}, version2Fields (75, 0, 1, 1.5)), {Analyser::output, Speed::slow, 75}},
	    {"a slot value not a number",
	     concat ({1, 0}, version2Fields (75, 0, 1, std::nan (""))),
	     {Analyser::output, Speed::slow, 75}},
	    {"an unknown slot", concat ({1, 0}, version2Fields (75, 2, 0, 0.5)), {Analyser::output, Speed::slow, 75}},
	    {"the slot values cut short", {1, 0, 75, 0, 1, 1, 0, 0}, {Analyser::output, Speed::slow, 75, Slot::b}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		Controller controller;
		EXPECT_EQ (controller.load (block ("QXED", 2, static_cast<uint32_t> (c.fields.size ()), c.fields)), kResultOk);
		EXPECT_EQ (controller.controller->getEditorSettings (), c.expected);
	}
}

TEST (EditorSettings, AChangeTellsTheDependentsOnce)
{
	struct Listener : public FObject
	{
		void PLUGIN_API update (FUnknown*, int32 message) SMTG_OVERRIDE
		{
			if (message == PlugController::kEditorSettingsChanged)
				++heard;
		}
		int heard {0};
	};
	auto updates = owned (new UpdateHandler); // dependents hear changes through it (an editor has one)
	Controller c;
	auto listener = owned (new Listener);
	c.controller->addDependent (listener);
	c.controller->setEditorSettings ({Analyser::off, Speed::slow});
	c.controller->setEditorSettings ({Analyser::off, Speed::slow});
	EXPECT_EQ (listener->heard, 1);
	EXPECT_EQ (c.load (block ("QXED", 1, 2, {1, 1})), kResultOk);
	EXPECT_EQ (listener->heard, 2) << "a project's settings reach an open editor";
	c.controller->removeDependent (listener);
}

} // namespace
