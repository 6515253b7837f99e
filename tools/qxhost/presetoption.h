// render's --preset FILE.vstpreset: the preset's component state handed to the plug-in as a host
// hands a loaded preset, before any --band, --level or --bypass given beside it.
#pragma once

#include "arguments.h"
#include "plugininstance.h"

#include <string>

namespace QXHost {

// True without --preset, or once the preset's state is set; false with the reason in `error` for
// a file that is unusable (then `fileProblem`) or whose state the plug-in refuses.
bool applyPresetOption (const Arguments& args, PluginInstance& plugin, std::string& error, bool& fileProblem);

} // namespace QXHost
