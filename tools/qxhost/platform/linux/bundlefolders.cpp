#include "bundlefolders.h"

#include <cstdlib>

namespace QXHost {

std::vector<BundleFolder> bundleFolders ()
{
	std::vector<BundleFolder> folders;
	const char* home = std::getenv ("HOME");
	if (home && *home)
		folders.push_back ({std::string (home) + "/.vst3", "user"});
	folders.push_back ({"/usr/lib/vst3", "system"});
	folders.push_back ({"/usr/local/lib/vst3", "system"});
	return folders;
}

} // namespace QXHost
