// qx_presetwriter <folder>: writes every factory preset as <folder>/<name>.vstpreset.
#include "source/presets/qxfactorypresets.h"
#include "source/presets/qxpresetfile.h"
#include "source/presets/qxpresetlocations.h"

#include <filesystem>
#include <iostream>

int main (int argc, char** argv)
{
	using namespace Steinberg::Vst;
	if (argc != 2)
	{
		std::cerr << "usage: qx_presetwriter <folder>\n";
		return 2;
	}
	const std::filesystem::path folder (argv[1]);
	std::error_code ignored;
	std::filesystem::create_directories (folder, ignored);
	for (const QXFactoryPreset& preset : qxFactoryPresets ())
	{
		const std::filesystem::path file = folder / (qxPresetFolderName (preset.name) + ".vstpreset");
		std::string error;
		if (!qxWritePresetFile (file.string (), preset.name, qxPresetSettings (preset), error))
		{
			std::cerr << "qx_presetwriter: " << error << "\n";
			return 1;
		}
	}
	return 0;
}
