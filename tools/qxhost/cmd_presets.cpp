// qxhost presets: what the VST 3 preset locations of qx Morvane hold, the user's first, each file
// with its preset name, or as unusable with the reason (damaged, of another plug-in, a state that
// does not read). --folder DIR (repeatable) lists those folders instead.
#include "arguments.h"
#include "commands.h"

#include "source/presets/qxpresetfile.h"
#include "source/presets/qxpresetlocations.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace QXHost {

namespace {

using namespace Steinberg::Vst;

std::string utf8 (const std::filesystem::path& path)
{
	const auto text = path.u8string ();
	return std::string (text.begin (), text.end ());
}

bool hasPresetExtension (const std::filesystem::path& path)
{
	std::string extension = utf8 (path.extension ());
	std::transform (extension.begin (), extension.end (), extension.begin (),
	                [] (unsigned char c) { return static_cast<char> (c >= 'A' && c <= 'Z' ? c + 32 : c); });
	return extension == ".vstpreset";
}

// Lists one folder; returns the number of unusable files.
int listFolder (const std::string& folder, const char* kind)
{
	std::error_code error;
	const std::filesystem::path root = std::filesystem::u8path (folder);
	if (!std::filesystem::is_directory (root, error))
	{
		std::cout << kind << ": " << folder << " (not there)\n";
		return 0;
	}
	std::vector<std::filesystem::path> files;
	for (std::filesystem::directory_iterator it (root, error), end; !error && it != end; it.increment (error))
		if (hasPresetExtension (it->path ()))
			files.push_back (it->path ());
	std::sort (files.begin (), files.end ());
	std::cout << kind << ": " << folder << " (" << files.size () << (files.size () == 1 ? " file" : " files") << ")\n";
	int unusable = 0;
	for (const auto& file : files)
	{
		QXPresetFileContents preset;
		std::string reason;
		const std::string name = utf8 (file.filename ());
		if (qxReadPresetFile (utf8 (file), preset, reason))
			std::cout << "  " << (preset.name.empty () ? utf8 (file.stem ()) : preset.name) << "    " << name << "\n";
		else
		{
			std::cout << "  unusable: " << name << ": " << reason << "\n";
			++unusable;
		}
	}
	return unusable;
}

int runPresets (const std::vector<std::string>& argv)
{
	Arguments args (argv, {"folder"}, {});
	if (!args.error ().empty () || !args.positional ().empty ())
	{
		std::cerr << "qxhost presets: " << (args.error ().empty () ? "no file arguments expected" : args.error ())
		          << "\nusage: qxhost presets " << presetsCommand.usage << "\n";
		return kExitUsage;
	}
	int unusable = 0;
	const auto folders = args.all ("folder");
	if (!folders.empty ())
	{
		for (const std::string& folder : folders)
			unusable += listFolder (folder, "folder");
	}
	else
	{
		for (const QXPresetLocation& location : qxPresetLocations ())
			unusable += listFolder (location.folder, location.kind);
	}
	if (unusable)
		std::cout << unusable << (unusable == 1 ? " file is" : " files are") << " unusable\n";
	return kExitOk;
}

} // namespace

const Command presetsCommand = {
    "presets", "[--folder DIR]...",
    "list the presets in the VST 3 preset locations (user first), and the unusable files with why", runPresets};

} // namespace QXHost
