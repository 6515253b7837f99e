// Linux: $HOME/.vst3/presets, then /usr/share/vst3/presets and /usr/local/share/vst3/presets.
#include "source/presets/qxpresetlocations.h"

#include <cstdlib>

namespace Steinberg {
namespace Vst {

std::vector<QXPresetLocation> qxPresetRoots ()
{
	std::vector<QXPresetLocation> roots;
	const char* home = std::getenv ("HOME");
	if (home && *home)
		roots.push_back ({std::string (home) + "/.vst3/presets", true, "user"});
	roots.push_back ({"/usr/share/vst3/presets", false, "shared"});
	roots.push_back ({"/usr/local/share/vst3/presets", false, "shared"});
	return roots;
}

} // namespace Vst
} // namespace Steinberg
