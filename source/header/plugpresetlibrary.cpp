#include "source/header/plugpresetlibrary.h"

#include "source/presets/qxpresetfile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Steinberg {
namespace Vst {

namespace {

std::vector<QXPresetLocation>& overridden ()
{
	static std::vector<QXPresetLocation> locations;
	return locations;
}

std::string utf8 (const std::filesystem::path& path)
{
	const auto text = path.u8string ();
	return std::string (text.begin (), text.end ());
}

bool isPresetFile (const std::filesystem::path& path)
{
	std::string extension = utf8 (path.extension ());
	std::transform (extension.begin (), extension.end (), extension.begin (),
	                [] (unsigned char c) { return static_cast<char> (c >= 'A' && c <= 'Z' ? c + 32 : c); });
	return extension == ".vstpreset";
}

bool sameSound (const PlugSettings& a, const PlugSettings& b)
{
	return a.level == b.level && a.bands == b.bands;
}

} // namespace

PlugPresetLibrary::PlugPresetLibrary ()
: PlugPresetLibrary (overridden ().empty () ? qxPresetLocations () : overridden ())
{}

PlugPresetLibrary::PlugPresetLibrary (std::vector<QXPresetLocation> where) : locations (std::move (where))
{}

void PlugPresetLibrary::overrideLocations (std::vector<QXPresetLocation> where)
{
	overridden () = std::move (where);
}

void PlugPresetLibrary::scan ()
{
	presets.clear ();
	for (const QXPresetLocation& location : locations)
	{
		std::error_code error;
		const std::filesystem::path folder = std::filesystem::u8path (location.folder);
		std::vector<std::filesystem::path> files;
		for (std::filesystem::directory_iterator it (folder, error), end; !error && it != end; it.increment (error))
			if (isPresetFile (it->path ()) && !it->is_directory (error))
				files.push_back (it->path ());
		std::sort (files.begin (), files.end ());
		for (const auto& file : files)
		{
			PlugPresetEntry entry;
			entry.path = utf8 (file);
			entry.user = location.user;
			QXPresetFileContents contents;
			entry.usable = qxReadPresetFile (entry.path, contents, entry.reason);
			entry.name = utf8 (file.stem ());
			if (entry.usable)
				entry.settings = contents.settings;
			presets.push_back (std::move (entry));
		}
	}
}

int PlugPresetLibrary::indexOfPath (const std::string& path) const
{
	for (size_t i = 0; i < presets.size (); ++i)
		if (presets[i].path == path)
			return static_cast<int> (i);
	return -1;
}

int PlugPresetLibrary::step (int from, int direction) const
{
	const int count = static_cast<int> (presets.size ());
	if (count == 0)
		return -1;
	if (from < 0 || from >= count)
		from = direction > 0 ? -1 : count;
	for (int n = 1; n <= count; ++n)
	{
		const int index = ((from + direction * n) % count + count) % count;
		if (presets[static_cast<size_t> (index)].usable)
			return index;
	}
	return -1;
}

int PlugPresetLibrary::indexOfSound (const PlugSettings& settings) const
{
	for (size_t i = 0; i < presets.size (); ++i)
		if (presets[i].usable && sameSound (presets[i].settings, settings))
			return static_cast<int> (i);
	return -1;
}

std::string PlugPresetLibrary::userFolder () const
{
	for (const QXPresetLocation& location : locations)
		if (location.user)
			return location.folder;
	return {};
}

std::string PlugPresetLibrary::userPathFor (const std::string& name) const
{
	const std::string folder = userFolder ();
	if (folder.empty ())
		return {};
	return utf8 (std::filesystem::u8path (folder) / std::filesystem::u8path (name + ".vstpreset"));
}

bool PlugPresetLibrary::userPresetExists (const std::string& name) const
{
	const std::string path = userPathFor (name);
	std::error_code error;
	return !path.empty () && std::filesystem::exists (std::filesystem::u8path (path), error);
}

bool PlugPresetLibrary::save (const std::string& name, const PlugSettings& settings, std::string& error) const
{
	const std::string path = userPathFor (name);
	if (path.empty ())
	{
		error = "There is no folder for the user's presets.";
		return false;
	}
	std::error_code made;
	std::filesystem::create_directories (std::filesystem::u8path (userFolder ()), made);
	if (made)
	{
		error = "The folder " + userFolder () + " cannot be made.";
		return false;
	}
	std::string why;
	if (!qxWritePresetFile (path, name, settings, why))
	{
		error = "The preset cannot be saved: " + why + ".";
		return false;
	}
	return true;
}

} // namespace Vst
} // namespace Steinberg
