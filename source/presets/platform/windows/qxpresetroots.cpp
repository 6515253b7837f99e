// Windows: the user's Documents\VST3 Presets, then %APPDATA%\VST3 Presets (the user's factory
// presets), then %PROGRAMDATA%\VST3 Presets (the shared factory presets), from the known folders.
#include "source/presets/qxpresetlocations.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace Steinberg {
namespace Vst {
namespace {

std::string utf8 (const wchar_t* text)
{
	const int size = WideCharToMultiByte (CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
	if (size <= 1)
		return {};
	std::string out (static_cast<size_t> (size), '\0');
	WideCharToMultiByte (CP_UTF8, 0, text, -1, out.data (), size, nullptr, nullptr);
	out.resize (static_cast<size_t> (size - 1));
	return out;
}

std::string knownFolder (REFKNOWNFOLDERID id)
{
	PWSTR path = nullptr;
	std::string out;
	if (SHGetKnownFolderPath (id, 0, nullptr, &path) == S_OK && path)
		out = utf8 (path);
	CoTaskMemFree (path);
	return out;
}

} // namespace

std::vector<QXPresetLocation> qxPresetRoots ()
{
	std::vector<QXPresetLocation> roots;
	struct Root
	{
		const KNOWNFOLDERID* id;
		bool user;
		const char* kind;
	};
	const Root folders[] = {{&FOLDERID_Documents, true, "user"},
	                        {&FOLDERID_RoamingAppData, false, "user factory"},
	                        {&FOLDERID_ProgramData, false, "shared"}};
	for (const Root& root : folders)
	{
		const std::string folder = knownFolder (*root.id);
		if (!folder.empty ())
			roots.push_back ({folder + "\\VST3 Presets", root.user, root.kind});
	}
	return roots;
}

} // namespace Vst
} // namespace Steinberg
