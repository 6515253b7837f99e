// The controller's own state (the editor's settings block) through getState and setState, against
// byte images built here, damaged, truncated and from a later version.
#include "source/plugcontroller.h"
#include "source/plugeditorsettings.h"

#include "base/source/updatehandler.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Analyser = PlugEditorSettings::Analyser;
using Speed = PlugEditorSettings::Speed;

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
	EXPECT_EQ (c.save (), block ("QXED", 1, 2, {1, 0})) << "the defaults: output, slow";
	c.controller->setEditorSettings ({Analyser::inputAndOutput, Speed::fast});
	EXPECT_EQ (c.save (), block ("QXED", 1, 2, {2, 1}));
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
