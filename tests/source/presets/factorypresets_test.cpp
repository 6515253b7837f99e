// The factory presets' table, and the preset files made from it read back.
#include "source/presets/qxfactorypresets.h"
#include "source/presets/qxpresetfile.h"
#include "source/presets/qxpresetlocations.h"

#include "source/plugidentity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using namespace Steinberg::Vst;

TEST (FactoryPresets, TableHasUniqueNamesDistinctCurvesAndValuesInRange)
{
	const auto& presets = qxFactoryPresets ();
	// There are at least ten presets.
	EXPECT_GE (presets.size (), 10u);
	std::set<std::string> names;
	for (size_t i = 0; i < presets.size (); ++i)
	{
		const QXFactoryPreset& preset = presets[i];
		EXPECT_TRUE (names.insert (preset.name).second) << "name twice: " << preset.name;
		EXPECT_FALSE (std::string (preset.name).empty ());
		// A name that qxPresetFolderName leaves unchanged holds none of the characters it
		// replaces, so it can serve directly as a file name.
		EXPECT_EQ (qxPresetFolderName (preset.name), preset.name) << "not usable as a file name: " << preset.name;
		for (double db : preset.bandsDb)
			EXPECT_TRUE (db >= QXBands::kBandMinDb && db <= QXBands::kBandMaxDb) << preset.name << ": band " << db;
		EXPECT_TRUE (preset.levelDb >= QXBands::kLevelMinDb && preset.levelDb <= QXBands::kLevelMaxDb)
		    << preset.name << ": level " << preset.levelDb;
		// Each preset is compared with all earlier ones, so two presets with the same level and
		// band gains fail even under different names.
		for (size_t j = 0; j < i; ++j)
			EXPECT_FALSE (presets[j].bandsDb == preset.bandsDb && presets[j].levelDb == preset.levelDb)
			    << preset.name << " is " << presets[j].name;
	}
}

TEST (FactoryPresets, SettingsGiveTheTablesGainsThroughTheParameterLaws)
{
	for (const QXFactoryPreset& preset : qxFactoryPresets ())
	{
		// qxPresetSettings turns the table's decibels into normalised values. Converting back
		// through QXBands::levelDb and bandGainDb must give the table's numbers within 1e-12.
		const PlugSettings settings = qxPresetSettings (preset);
		EXPECT_NEAR (QXBands::levelDb (settings.level), preset.levelDb, 1e-12) << preset.name;
		for (size_t band = 0; band < settings.bands.size (); ++band)
		{
			EXPECT_TRUE (settings.bands[band] >= 0. && settings.bands[band] <= 1.);
			EXPECT_NEAR (QXBands::bandGainDb (settings.bands[band]), preset.bandsDb[band], 1e-12) << preset.name;
		}
		EXPECT_FALSE (settings.bypass);
	}
}

TEST (PresetFile, WrittenThenReadBackWithTheSdkReader)
{
	// at() throws rather than reading past the end if the table were shorter.
	const QXFactoryPreset& preset = qxFactoryPresets ().at (2);
	const PlugSettings settings = qxPresetSettings (preset);
	QXPresetFileContents read;
	std::string error;
	// qxReadPresetBytes parses the written bytes back and fills error when it fails.
	ASSERT_TRUE (qxReadPresetBytes (qxPresetFileBytes (preset.name, settings), read, error)) << error;
	EXPECT_EQ (read.name, preset.name);
	EXPECT_EQ (read.plugInName, Identity::kProcessorName);
	EXPECT_EQ (read.plugInCategory, Identity::kProcessorSubCategories);
	// Only a component state is written, not a controller state.
	EXPECT_FALSE (read.hasControllerState);
	EXPECT_EQ (read.settings.level, settings.level);
	EXPECT_EQ (read.settings.bands, settings.bands);
	EXPECT_EQ (read.settings.bypass, settings.bypass);

	// A name that needs escaping in the meta-information survives.
	ASSERT_TRUE (qxReadPresetBytes (qxPresetFileBytes ("Bass & \"Air\" <1>", settings), read, error)) << error;
	EXPECT_EQ (read.name, "Bass & \"Air\" <1>");
}

TEST (PresetFile, DamagedOrForeignFilesAreRefusedWithTheirReason)
{
	// This valid file, with the name Flat and default settings, is the base that each case below
	// damages.
	const std::vector<char> good = qxPresetFileBytes ("Flat", PlugSettings ());
	ASSERT_FALSE (good.empty ());
	struct Case
	{
		const char* what;
		std::vector<char> bytes;
		const char* reason;
	};
	std::vector<Case> cases;
	cases.push_back ({"empty", {}, "not a VST 3 preset file"});
	cases.push_back ({"text", std::vector<char> (100, 'x'), "not a VST 3 preset file"});
	cases.push_back ({"cut short", std::vector<char> (good.begin (), good.begin () + 60), "not a VST 3 preset file"});
	auto foreign = good;
	foreign[8] = foreign[8] == '0' ? '1' : '0'; // a digit of the class ID in the header
	cases.push_back ({"another plug-in", foreign, "a preset of another plug-in"});
	// The component state's chunk ID in the chunk list, renamed: no component state.
	auto noState = good;
	const std::string comp = "Comp";
	// The search starts past the 48-byte header and moves on to each later "Comp", keeping the
	// last one: the ID in the chunk list rather than any earlier occurrence of those bytes.
	auto at = std::search (noState.begin () + 48, noState.end (), comp.begin (), comp.end ());
	while (at != noState.end () && std::search (at + 1, noState.end (), comp.begin (), comp.end ()) != noState.end ())
		at = std::search (at + 1, noState.end (), comp.begin (), comp.end ());
	ASSERT_NE (at, noState.end ());
	*at = 'X';
	cases.push_back ({"no component state", noState, "no component state"});
	// The component state's size in the chunk list (the 8 bytes after its ID and offset) beyond the
	// file's end.
	auto beyond = good;
	const std::string listId = "List";
	const auto list = std::search (beyond.begin () + 48, beyond.end (), listId.begin (), listId.end ());
	const auto entry = std::search (list, beyond.end (), comp.begin (), comp.end ());
	ASSERT_NE (entry, beyond.end ());
	// Filling all eight size bytes with 0x7f makes a large positive size in either byte order.
	std::fill (entry + 12, entry + 20, '\x7f');
	cases.push_back ({"a chunk beyond the end", beyond, "not a VST 3 preset file"});
	for (const Case& c : cases)
	{
		QXPresetFileContents read;
		std::string error;
		EXPECT_FALSE (qxReadPresetBytes (c.bytes, read, error)) << c.what;
		// Each failure gives a reason. Damage that breaks the file's structure reads as not a
		// preset file, while a foreign class ID and a missing component state have texts of their
		// own.
		EXPECT_EQ (error, c.reason) << c.what;
	}
}

TEST (PresetLocations, FolderNamesReplaceWhatFileSystemsRefuse)
{
	// Each refused character becomes one underscore, so the length is kept.
	EXPECT_EQ (qxPresetFolderName ("a\\b*c?d/e:f<g>h|i"), "a_b_c_d_e_f_g_h_i");
	EXPECT_EQ (qxPresetFolderName ("qx Morvane"), "qx Morvane");
	const auto locations = qxPresetLocations ();
	ASSERT_FALSE (locations.empty ());
	// The user's location comes first.
	EXPECT_TRUE (locations.front ().user);
	for (const auto& location : locations)
		EXPECT_NE (location.folder.find ("Tessaly"), std::string::npos) << location.folder;
}

} // namespace
