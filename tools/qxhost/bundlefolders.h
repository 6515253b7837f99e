// The folders where hosts look for VST 3 plug-ins, in the order they look: the user's first, then
// the system's. qxhost looks for the bundle there when it is not named with --bundle.
#pragma once

#include <string>
#include <vector>

namespace QXHost {

struct BundleFolder
{
	std::string path; // UTF-8
	const char* kind; // "user" or "system"
};

// Linux: ~/.vst3, /usr/lib/vst3, /usr/local/lib/vst3. Windows: the user's
// %LOCALAPPDATA%\Programs\Common\VST3, then the common %CommonProgramFiles%\VST3.
std::vector<BundleFolder> bundleFolders ();

} // namespace QXHost
