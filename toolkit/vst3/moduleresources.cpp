#include "moduleresources.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace VSTGUI {

std::string getModuleResourcesPath ()
{
	Dl_info info {};
	// Any function of this module tells which file the module was loaded from.
	if (!dladdr (reinterpret_cast<void*> (&getModuleResourcesPath), &info) || !info.dli_fname)
		return {};
	char resolved[PATH_MAX];
	std::string file = realpath (info.dli_fname, resolved) ? resolved : info.dli_fname;
	const auto slash = file.rfind ('/');
	if (slash == std::string::npos)
		return {};
	const auto architectureFolder = file.substr (0, slash);
	const auto contentsEnd = architectureFolder.rfind ('/');
	if (contentsEnd == std::string::npos)
		return {};
	return architectureFolder.substr (0, contentsEnd) + "/Resources";
}

std::string resolveResourcePath (const std::string& name)
{
	if (!name.empty () && name.front () == '/')
		return name;
	return getModuleResourcesPath () + "/" + name;
}

} // namespace VSTGUI
