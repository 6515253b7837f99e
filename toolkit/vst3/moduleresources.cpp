#include "moduleresources.h"

#include "editorplatform.h"

#include <filesystem>

namespace VSTGUI {

namespace {

std::string utf8Of (const std::filesystem::path& path)
{
	const auto text = path.u8string ();
	return std::string (text.begin (), text.end ());
}

} // namespace

std::string resourcesFolderOf (const std::string& moduleFile)
{
	// Contents/<architecture>/<module file>: Resources is beside the architecture folder.
	const auto file = std::filesystem::u8path (moduleFile);
	if (!file.has_relative_path () || !file.has_filename ())
		return {};
	const auto architectureFolder = file.parent_path ();
	if (!architectureFolder.has_relative_path ())
		return {};
	const auto contents = architectureFolder.parent_path ();
	if (!contents.has_relative_path ())
		return {};
	return utf8Of (contents / "Resources");
}

std::string resolveResourcePath (const std::string& moduleFile, const std::string& name)
{
	if (EditorPlatform::isAbsolutePath (name))
		return name;
	const std::string folder = resourcesFolderOf (moduleFile);
	return utf8Of (std::filesystem::u8path (folder) / std::filesystem::u8path (name));
}

std::string getModuleResourcesPath ()
{
	return resourcesFolderOf (EditorPlatform::moduleFilePath ());
}

std::string resolveResourcePath (const std::string& name)
{
	return resolveResourcePath (EditorPlatform::moduleFilePath (), name);
}

} // namespace VSTGUI
