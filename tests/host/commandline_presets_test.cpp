// qxhost with preset files: `qxhost presets` lists what the preset locations hold (the user's
// first) and says why a file is unusable; `render --preset` sounds as the same settings given as
// --band and --level do.
#include "qxhostrun.h"
#include "wavsamples.h"
#include "source/plugidentity.h"
#include "source/presets/qxfactorypresets.h"
#include "source/presets/qxpresetfile.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

using QXTest::qxhost;
using QXTest::ToolRun;
using QXTest::wavSamples;

void writeBytes (const std::string& path, const std::vector<char>& bytes)
{
	// Truncates any existing file, and nothing checks the write.
	std::ofstream out (path, std::ios::binary);
	out.write (bytes.data (), static_cast<std::streamsize> (bytes.size ()));
}

std::string readBytes (const std::string& path)
{
	std::ifstream in (path, std::ios::binary);
	// A missing file reads as an empty string.
	return std::string ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
}

// A preset file of this plug-in whose component state is `state`.
std::vector<char> presetWithState (const std::vector<char>& state)
{
	MemoryStream component;
	component.write (const_cast<char*> (state.data ()), static_cast<int32> (state.size ()), nullptr);
	// Rewound so that savePreset copies the state from its start.
	component.seek (0, IBStream::kIBSeekSet, nullptr);
	MemoryStream file;
	// Saved under this plug-in's own class ID, so only the state's content can make the file
	// unusable.
	EXPECT_TRUE (PresetFile::savePreset (&file, Identity::processorUID (), &component));
	return std::vector<char> (file.getData (), file.getData () + file.getSize ());
}

class CommandLinePresets : public ::testing::Test
{
protected:
	void SetUp () override
	{
		// Each test gets a directory named after itself, wiped first so leftovers from earlier
		// runs cannot change the listing.
		dir = std::string (QX_TEST_WORK_DIR) + "/presets-" +
		      ::testing::UnitTest::GetInstance ()->current_test_info ()->name ();
		std::filesystem::remove_all (dir);
		std::filesystem::create_directories (dir);
	}
	std::string dir;
};

TEST_F (CommandLinePresets, ListsTheUserLocationFirstAndSaysWhyAFileIsUnusable)
{
	const std::string user = dir + "/home/.vst3/presets/Tessaly/qx Morvane";
	std::filesystem::create_directories (user);
	// A valid factory preset is the baseline that the damaged copies below start from.
	const std::vector<char> good = qxPresetFileBytes ("Smile", qxPresetSettings (qxFactoryPresets ().at (2)));
	writeBytes (user + "/Smile.vstpreset", good);
	// Only the first 50 bytes are kept, which the tool reports as not a preset file at all.
	writeBytes (user + "/Damaged.vstpreset", std::vector<char> (good.begin (), good.begin () + 50));
	auto foreign = good;
	// Flips a character in the header's class ID between '0' and '1', so the file names another
	// plug-in.
	foreign[8] = foreign[8] == '0' ? '1' : '0';
	writeBytes (user + "/Foreign.vstpreset", foreign);
	// 100 zero bytes, against the 268 the tool expects.
	writeBytes (user + "/Short state.vstpreset", presetWithState (std::vector<char> (100, 0)));
	// Not a .vstpreset, so it is left out of the "4 files" count.
	writeBytes (user + "/notes.txt", {'x'});

	// HOME is pointed into the test directory, so the user location is the one built above.
	const ToolRun run = qxhost ("presets", "HOME='" + dir + "/home'");
	EXPECT_EQ (run.exitCode, 0) << run.output;
	const std::string expected = "user: " + user +
	                             " (4 files)\n"
	                             "  unusable: Damaged.vstpreset: not a VST 3 preset file\n"
	                             "  unusable: Foreign.vstpreset: a preset of another plug-in\n"
	                             "  unusable: Short state.vstpreset: the state is 100 bytes, not 268\n"
	                             "  Smile    Smile.vstpreset\n";
	// Compares only the start: the user section comes first, with the unusable files before the
	// usable one.
	EXPECT_EQ (run.output.substr (0, expected.size ()), expected) << run.output;
	const size_t shared = run.output.find ("shared: /usr/share/vst3/presets/Tessaly/qx Morvane");
	EXPECT_NE (shared, std::string::npos) << run.output;
	EXPECT_LT (run.output.find ("user: "), shared);
	EXPECT_NE (run.output.find ("shared: /usr/local/share/vst3/presets/Tessaly/qx Morvane"), std::string::npos);
	// The summary counts the three unusable files.
	EXPECT_NE (run.output.find ("3 files are unusable\n"), std::string::npos) << run.output;

	// The factory presets the build wrote, through --folder.
	const ToolRun factory = qxhost ("presets --folder '" QX_PRESETS_DIR "'");
	EXPECT_EQ (factory.exitCode, 0);
	for (const QXFactoryPreset& preset : qxFactoryPresets ())
		EXPECT_NE (factory.output.find ("  " + std::string (preset.name) + "    " + preset.name + ".vstpreset\n"),
		           std::string::npos)
		    << preset.name << "\n"
		    << factory.output;
	// None of the build's factory presets may be reported unusable.
	EXPECT_EQ (factory.output.find ("unusable"), std::string::npos);
}

TEST_F (CommandLinePresets, RenderWithAPresetSoundsAsItsSettingsGivenOneByOne)
{
	// A one-second tone is the input for both renders.
	ASSERT_EQ (qxhost ("tone '" + dir + "/in.wav' --seconds 1").exitCode, 0);
	const QXFactoryPreset& preset = qxFactoryPresets ().at (5);
	const PlugSettings settings = qxPresetSettings (preset);
	const std::string file = std::string (QX_PRESETS_DIR) + "/" + preset.name + ".vstpreset";
	const ToolRun withPreset = qxhost ("render '" + dir + "/in.wav' '" + dir + "/preset.wav' --preset '" + file + "'");
	ASSERT_EQ (withPreset.exitCode, 0) << withPreset.output;
	EXPECT_NE (withPreset.output.find (std::string ("preset ") + preset.name + "\n"), std::string::npos);

	std::string oneByOne = "render '" + dir + "/in.wav' '" + dir + "/settings.wav'";
	char number[64];
	// %.17g prints enough digits for a double to read back exactly, so both renders get the same
	// values.
	std::snprintf (number, sizeof number, "%.17g", settings.level);
	oneByOne += std::string (" --level ") + number;
	for (size_t band = 0; band < settings.bands.size (); ++band)
	{
		std::snprintf (number, sizeof number, "%.17g", settings.bands[band]);
		// Bands are numbered from 1 on the command line.
		oneByOne += " --band " + std::to_string (band + 1) + "=" + number;
	}
	const ToolRun given = qxhost (oneByOne);
	ASSERT_EQ (given.exitCode, 0) << given.output;
	const auto a = wavSamples (readBytes (dir + "/preset.wav")), b = wavSamples (readBytes (dir + "/settings.wav"));
	EXPECT_GT (a.size (), 48000u);
	// The samples must match exactly, not just closely.
	EXPECT_TRUE (a == b) << "the preset's render differs from its settings' render";

	// An unusable preset file ends with the file exit code and writes nothing.
	writeBytes (dir + "/bad.vstpreset", {'V', 'S', 'T', '3'});
	const ToolRun bad =
	    qxhost ("render '" + dir + "/in.wav' '" + dir + "/bad.wav' --preset '" + dir + "/bad.vstpreset'");
	EXPECT_EQ (bad.exitCode, 3) << bad.output;
	EXPECT_NE (bad.output.find ("is unusable: not a VST 3 preset file"), std::string::npos) << bad.output;
	// The failed render leaves no output file behind.
	EXPECT_FALSE (std::filesystem::exists (dir + "/bad.wav"));
}

} // namespace
