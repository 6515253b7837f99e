// Where the module's resources lie: the bundle's Contents/Resources folder, found from the
// module's own file (Contents/<architecture>/<name>.so, or the DLL on Windows).
#pragma once

#include <string>

namespace VSTGUI {

// The Resources folder of the bundle that holds the code of this module (no trailing slash);
// empty when the module's file cannot be found.
std::string getModuleResourcesPath ();

// A resource file: an absolute path as it is, a plain name inside the Resources folder.
std::string resolveResourcePath (const std::string& name);

} // namespace VSTGUI
