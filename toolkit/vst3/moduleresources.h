// Where the module's resources lie: the bundle's Contents/Resources folder, found from the
// module's own file (Contents/<architecture>/<name>.so, or the DLL on Windows).
#pragma once

#include <string>

namespace VSTGUI {

// The Resources folder of the bundle that holds the code of this module (no trailing separator);
// empty when the module's file cannot be found.
std::string getModuleResourcesPath ();

// A resource file: an absolute path as it is, a plain name inside the Resources folder.
std::string resolveResourcePath (const std::string& name);

// The same for a given module file (UTF-8). Folders are joined with the platform's separator: on
// Windows a module loaded through a "\\?\" path has its file name with that prefix, after which a
// forward slash is part of a name, not a separator.
std::string resourcesFolderOf (const std::string& moduleFile);
std::string resolveResourcePath (const std::string& moduleFile, const std::string& name);

} // namespace VSTGUI
