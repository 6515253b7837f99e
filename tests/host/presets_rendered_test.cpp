// The factory preset files the build wrote (and the packages install), read back with the SDK's
// preset reader and rendered through the built bundle at 48 kHz: each file is a row of the table,
// its state is accepted by the processor, and the gain measured at every band centre is the
// equaliser's response for the row's settings (which includes the neighbouring bands' overlap).
#include "hostsupport.h"

#include "source/engine/qxresponse.h"
#include "source/plugidentity.h"
#include "source/presets/qxfactorypresets.h"
#include "source/presets/qxpresetfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr double kRate = 48000.;
constexpr int kBlock = 4096;

TEST (FactoryPresetFiles, ReadBackAndRenderedAsTheTableSays)
{
	std::set<std::string> files;
	for (const auto& entry : std::filesystem::directory_iterator (QX_PRESETS_DIR))
		files.insert (entry.path ().filename ().string ());
	std::set<std::string> expected;
	for (const QXFactoryPreset& preset : qxFactoryPresets ())
		expected.insert (std::string (preset.name) + ".vstpreset");
	ASSERT_EQ (files, expected);

	auto module = QXTest::loadBuiltBundle ();
	ASSERT_TRUE (module);
	double worst = 0.;
	for (const QXFactoryPreset& preset : qxFactoryPresets ())
	{
		SCOPED_TRACE (preset.name);
		const std::string path = std::string (QX_PRESETS_DIR) + "/" + preset.name + ".vstpreset";
		QXPresetFileContents read;
		std::string error;
		ASSERT_TRUE (qxReadPresetFile (path, read, error)) << error;
		EXPECT_EQ (read.name, preset.name);
		EXPECT_EQ (read.plugInName, Identity::kProcessorName);
		EXPECT_EQ (read.plugInCategory, Identity::kProcessorSubCategories);
		EXPECT_FALSE (read.hasControllerState);
		const PlugSettings settings = qxPresetSettings (preset);
		EXPECT_EQ (read.settings.bands, settings.bands);
		EXPECT_EQ (read.settings.level, settings.level);
		EXPECT_FALSE (read.settings.bypass);
		ASSERT_EQ (read.componentState.size (), 268u);

		auto plugin = QXTest::makeInstance (module, kRate, kBlock, kSample64);
		ASSERT_TRUE (plugin);
		ASSERT_EQ (plugin->restoreProcessorState (read.componentState), kResultOk);
		std::vector<char> saved;
		ASSERT_TRUE (plugin->saveState (saved));
		EXPECT_EQ (saved, read.componentState);

		QXResponse response;
		ASSERT_TRUE (response.setSampleRate (kRate));
		response.update (read.settings);
		plugin->start ();
		for (int hz : QXBands::kCentreHz)
		{
			const double measured = QXTest::measureGainDb (*plugin, kRate, hz);
			const double curve = response.gainDb (hz);
			worst = std::max (worst, std::abs (measured - curve));
			EXPECT_NEAR (measured, curve, 0.05) << "at " << hz << " Hz";
		}
		plugin->stop ();
	}
	std::cout << "largest difference from the curve: " << worst << " dB\n";
}

} // namespace
