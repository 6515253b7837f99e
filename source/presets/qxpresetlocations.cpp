#include "source/presets/qxpresetlocations.h"

#include "source/plugidentity.h"

namespace Steinberg {
namespace Vst {

std::string qxPresetFolderName (const std::string& name)
{
	std::string out = name;
	for (char& c : out)
		if (std::string ("\\*?/:<>|").find (c) != std::string::npos)
			c = '_';
	return out;
}

std::string qxPresetSubfolder ()
{
#ifdef _WIN32
	const char separator = '\\';
#else
	const char separator = '/';
#endif
	return qxPresetFolderName (Identity::kVendor) + separator + qxPresetFolderName (Identity::kProcessorName);
}

std::vector<QXPresetLocation> qxPresetLocations ()
{
	std::vector<QXPresetLocation> locations = qxPresetRoots ();
	for (auto& location : locations)
	{
#ifdef _WIN32
		location.folder += '\\';
#else
		location.folder += '/';
#endif
		location.folder += qxPresetSubfolder ();
	}
	return locations;
}

} // namespace Vst
} // namespace Steinberg
