#include "hostmodule.h"

#include "platform/modulelibrary.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace QXHost {

using namespace Steinberg;

namespace {

// Paths are UTF-8 and go to the file system as the platform's own (wide on Windows, where a
// narrow name would be read in the ANSI code page).
std::filesystem::path fileSystemPath (const std::string& utf8)
{
	return std::filesystem::u8path (utf8);
}

bool exists (const std::string& path)
{
	std::error_code error;
	return !path.empty () && std::filesystem::exists (fileSystemPath (path), error);
}

bool isDirectory (const std::string& path)
{
	std::error_code error;
	return std::filesystem::is_directory (fileSystemPath (path), error);
}

std::string baseName (std::string path)
{
	const std::string separators = ModuleLibrary::kPathSeparators;
	while (path.size () > 1 && separators.find (path.back ()) != std::string::npos)
		path.pop_back ();
	const auto slash = path.find_last_of (separators);
	return slash == std::string::npos ? path : path.substr (slash + 1);
}

std::string stripSuffix (const std::string& name, const std::string& suffix)
{
	if (name.size () > suffix.size () && name.compare (name.size () - suffix.size (), suffix.size (), suffix) == 0)
		return name.substr (0, name.size () - suffix.size ());
	return name;
}

} // namespace

// Joined with the platform's separator: after a Windows "\\?\" prefix a forward slash would be
// part of a name.
std::string HostModule::libraryInBundle (const std::string& bundlePath)
{
	if (!isDirectory (bundlePath))
		return bundlePath;
	const std::string name = stripSuffix (baseName (bundlePath), ".vst3");
	std::string path = bundlePath;
	if (path.empty () || std::strchr (ModuleLibrary::kPathSeparators, path.back ()) == nullptr)
		path += ModuleLibrary::kPathSeparator;
	for (const char* part : {"Contents", QX_HOST_ARCH})
		path += std::string (part) + ModuleLibrary::kPathSeparator;
	return path + name + ModuleLibrary::kFileSuffix;
}

std::shared_ptr<HostModule> HostModule::load (const std::string& bundlePath, std::string& error, bool enterModule)
{
	if (!exists (bundlePath))
	{
		error = "no plug-in bundle at '" + bundlePath + "'";
		return nullptr;
	}
	std::shared_ptr<HostModule> module (new HostModule);
	module->library = libraryInBundle (bundlePath);

	std::string reason;
	module->moduleLibrary = ModuleLibrary::open (module->library, reason);
	if (!module->moduleLibrary)
	{
		error = "cannot load '" + module->library + "': " + reason;
		return nullptr;
	}
	auto getFactory = reinterpret_cast<GetFactoryProc> (module->moduleLibrary->symbol ("GetPluginFactory"));
	if (!getFactory || !module->moduleLibrary->hasEntryPoints ())
	{
		error = "'" + module->library + "' is not a VST 3 module (needs " + ModuleLibrary::kEntryPointNames +
		        " and GetPluginFactory)";
		return nullptr;
	}
	if (enterModule && !module->moduleLibrary->enter ())
	{
		error = "the module entry of '" + module->library + "' failed";
		return nullptr;
	}
	module->entered = enterModule;

	module->pluginFactory = owned (getFactory ());
	if (!module->pluginFactory)
	{
		error = "'" + module->library + "' returned no plug-in factory";
		return nullptr;
	}
	if (module->pluginFactory->getFactoryInfo (&module->info) != kResultOk)
		module->info = PFactoryInfo ();

	FUnknownPtr<IPluginFactory2> factory2 (module->pluginFactory);
	const int32 count = module->pluginFactory->countClasses ();
	for (int32 i = 0; i < count; ++i)
	{
		PClassInfo2 entry2;
		if (factory2 && factory2->getClassInfo2 (i, &entry2) == kResultOk)
		{
			module->classList.push_back (entry2);
			continue;
		}
		PClassInfo entry1;
		if (module->pluginFactory->getClassInfo (i, &entry1) == kResultOk)
			module->classList.emplace_back (entry1.cid, entry1.cardinality, entry1.category, entry1.name, 0, "", "", "",
			                                "");
	}
	return module;
}

HostModule::~HostModule ()
{
	pluginFactory = nullptr;
	if (entered)
		moduleLibrary->exit ();
	moduleLibrary.reset ();
}

bool HostModule::exitModule ()
{
	if (!entered)
		return false;
	entered = false;
	return moduleLibrary->exit ();
}

const PClassInfo2* HostModule::findClass (const char* category) const
{
	for (const PClassInfo2& entry : classList)
		if (std::strncmp (entry.category, category, PClassInfo::kCategorySize) == 0)
			return &entry;
	return nullptr;
}

} // namespace QXHost
