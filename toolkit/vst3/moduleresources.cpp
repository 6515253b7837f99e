#include "moduleresources.h"

#include "editorplatform.h"

namespace VSTGUI {

std::string getModuleResourcesPath ()
{
	// Contents/<architecture>/<module file>: Resources is beside the architecture folder.
	const std::string file = EditorPlatform::moduleFilePath ();
	const auto slash = file.find_last_of ("/\\");
	if (slash == std::string::npos)
		return {};
	const auto architectureFolder = file.substr (0, slash);
	const auto contentsEnd = architectureFolder.find_last_of ("/\\");
	if (contentsEnd == std::string::npos)
		return {};
	return architectureFolder.substr (0, contentsEnd) + "/Resources";
}

std::string resolveResourcePath (const std::string& name)
{
	if (EditorPlatform::isAbsolutePath (name))
		return name;
	return getModuleResourcesPath () + "/" + name;
}

} // namespace VSTGUI
