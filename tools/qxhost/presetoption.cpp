#include "presetoption.h"

#include "source/presets/qxpresetfile.h"

#include <iostream>

namespace QXHost {

bool applyPresetOption (const Arguments& args, PluginInstance& plugin, std::string& error, bool& fileProblem)
{
	fileProblem = false;
	const auto path = args.value ("preset");
	if (!path)
		return true;
	Steinberg::Vst::QXPresetFileContents preset;
	if (!Steinberg::Vst::qxReadPresetFile (*path, preset, error))
	{
		error = "the preset '" + *path + "' is unusable: " + error;
		fileProblem = true;
		return false;
	}
	if (plugin.restoreProcessorState (preset.componentState) != Steinberg::kResultOk)
	{
		error = "the plug-in refuses the state of the preset '" + *path + "'";
		return false;
	}
	std::cout << "  preset " << (preset.name.empty () ? *path : preset.name) << "\n";
	return true;
}

} // namespace QXHost
