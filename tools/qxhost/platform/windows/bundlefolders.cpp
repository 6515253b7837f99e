#include "bundlefolders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace QXHost {
namespace {

std::string knownFolder (REFKNOWNFOLDERID id)
{
	PWSTR path = nullptr;
	std::string out;
	if (SHGetKnownFolderPath (id, 0, nullptr, &path) == S_OK && path)
	{
		const int size = WideCharToMultiByte (CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
		if (size > 1)
		{
			out.resize (static_cast<size_t> (size));
			WideCharToMultiByte (CP_UTF8, 0, path, -1, out.data (), size, nullptr, nullptr);
			out.resize (static_cast<size_t> (size - 1));
		}
	}
	CoTaskMemFree (path);
	return out;
}

} // namespace

std::vector<BundleFolder> bundleFolders ()
{
	std::vector<BundleFolder> folders;
	const std::string user = knownFolder (FOLDERID_UserProgramFilesCommon);
	if (!user.empty ())
		folders.push_back ({user + "\\VST3", "user"});
	const std::string common = knownFolder (FOLDERID_ProgramFilesCommon);
	folders.push_back (
	    {(common.empty () ? std::string ("C:\\Program Files\\Common Files") : common) + "\\VST3", "system"});
	return folders;
}

} // namespace QXHost
