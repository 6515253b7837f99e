// Where the editor finds its description from the module's own file: the bundle's Resources
// folder beside the architecture folder, joined with the platform's separator. On Windows a module
// loaded through a "\\?\" path has its file name with that prefix, after which a forward slash is
// part of a name: the path of the description must still reach the file.
#include "uidescription/uidescription.h"
#include "vst3/moduleresources.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <string>

namespace {

using VSTGUI::resolveResourcePath;
using VSTGUI::resourcesFolderOf;

struct ModuleFile
{
	const char* file;
	const char* resources; // empty: none found
};

#ifdef _WIN32
const ModuleFile kModuleFiles[] = {
    {R"(C:\Program Files\Common Files\VST3\QX.vst3\Contents\x86_64-win\QX.vst3)",
     R"(C:\Program Files\Common Files\VST3\QX.vst3\Contents\Resources)"},
    {R"(\\?\C:\Program Files\Common Files\VST3\QX.vst3\Contents\x86_64-win\QX.vst3)",
     R"(\\?\C:\Program Files\Common Files\VST3\QX.vst3\Contents\Resources)"},
    {R"(\\?\UNC\server\share\QX.vst3\Contents\x86_64-win\QX.vst3)",
     R"(\\?\UNC\server\share\QX.vst3\Contents\Resources)"},
    {R"(D:\Плагины\日本\QX.vst3\Contents\x86_64-win\QX.vst3)", R"(D:\Плагины\日本\QX.vst3\Contents\Resources)"},
    {"QX.vst3", ""},
};
#else
const ModuleFile kModuleFiles[] = {
    {"/home/jörg/.vst3/QX.vst3/Contents/x86_64-linux/QX.so", "/home/jörg/.vst3/QX.vst3/Contents/Resources"},
    {"/QX.vst3/Contents/x86_64-linux/QX.so", "/QX.vst3/Contents/Resources"},
    {"QX.so", ""},
    {"", ""},
};
#endif

TEST (ModuleResources, TheResourcesFolderIsBesideTheArchitectureFolder)
{
	for (const ModuleFile& m : kModuleFiles)
	{
		EXPECT_EQ (resourcesFolderOf (m.file), m.resources) << m.file;
		if (!*m.resources)
			continue;
		const std::string separator = m.file[0] == '/' ? "/" : "\\";
		EXPECT_EQ (resolveResourcePath (m.file, "plug.uidesc"), m.resources + separator + "plug.uidesc") << m.file;
	}
}

TEST (ModuleResources, AnAbsoluteResourcePathIsKept)
{
#ifdef _WIN32
	const std::string absolute = R"(\\?\C:\elsewhere\plug.uidesc)";
#else
	const std::string absolute = "/elsewhere/plug.uidesc";
#endif
	EXPECT_EQ (resolveResourcePath (kModuleFiles[0].file, absolute), absolute);
}

#ifdef _WIN32
std::string utf8 (const std::wstring& text)
{
	const int size = WideCharToMultiByte (CP_UTF8, 0, text.c_str (), -1, nullptr, 0, nullptr, nullptr);
	std::string result (static_cast<size_t> (size), '\0');
	WideCharToMultiByte (CP_UTF8, 0, text.c_str (), -1, result.data (), size, nullptr, nullptr);
	result.pop_back ();
	return result;
}

// The file name that Windows gives a module loaded through a "\\?\" path: the built bundle's
// description is read through it.
TEST (ModuleResources, TheDescriptionIsReadThroughAPrefixedModuleFileName)
{
	const std::wstring module = std::wstring (QX_TEST_BUNDLE, QX_TEST_BUNDLE + sizeof (QX_TEST_BUNDLE) - 1) +
	                            L"/Contents/x86_64-win/QX_Morvane.vst3";
	std::wstring full (32768, L'\0');
	const DWORD length = GetFullPathNameW (module.c_str (), static_cast<DWORD> (full.size ()), full.data (), nullptr);
	ASSERT_GT (length, 0u);
	full.resize (length);
	const std::string prefixed = "\\\\?\\" + utf8 (full);

	const std::string path = resolveResourcePath (prefixed, "plug.uidesc");
	EXPECT_EQ (path.find ('/'), std::string::npos) << path;
	VSTGUI::UIDescription description (path);
	EXPECT_TRUE (description.parse ()) << description.getError ();
}
#endif

} // namespace
