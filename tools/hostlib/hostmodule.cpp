#include "hostmodule.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>

#ifndef QX_HOST_ARCH
#define QX_HOST_ARCH "x86_64-linux"
#endif

namespace qxhost {

using namespace Steinberg;

namespace {

using ModuleEntryFunc = bool (*) (void*);
using ModuleExitFunc = bool (*) ();

bool isDirectory (const std::string& path)
{
	struct stat st {};
	return ::stat (path.c_str (), &st) == 0 && S_ISDIR (st.st_mode);
}

std::string baseName (std::string path)
{
	while (path.size () > 1 && path.back () == '/')
		path.pop_back ();
	const auto slash = path.find_last_of ('/');
	return slash == std::string::npos ? path : path.substr (slash + 1);
}

std::string stripSuffix (const std::string& name, const std::string& suffix)
{
	if (name.size () > suffix.size () &&
	    name.compare (name.size () - suffix.size (), suffix.size (), suffix) == 0)
		return name.substr (0, name.size () - suffix.size ());
	return name;
}

std::string lastDlError ()
{
	const char* message = ::dlerror ();
	return message ? message : "unknown error";
}

} // namespace

std::string HostModule::libraryInBundle (const std::string& bundlePath)
{
	if (!isDirectory (bundlePath))
		return bundlePath;
	const std::string name = stripSuffix (baseName (bundlePath), ".vst3");
	return bundlePath + "/Contents/" QX_HOST_ARCH "/" + name + ".so";
}

std::shared_ptr<HostModule> HostModule::load (const std::string& bundlePath, std::string& error)
{
	struct stat st {};
	if (::stat (bundlePath.c_str (), &st) != 0)
	{
		error = "no plug-in bundle at '" + bundlePath + "'";
		return nullptr;
	}
	std::shared_ptr<HostModule> module (new HostModule);
	module->library = libraryInBundle (bundlePath);

	module->handle = ::dlopen (module->library.c_str (), RTLD_NOW | RTLD_LOCAL);
	if (!module->handle)
	{
		error = "cannot load '" + module->library + "': " + lastDlError ();
		return nullptr;
	}
	auto entry = reinterpret_cast<ModuleEntryFunc> (::dlsym (module->handle, "ModuleEntry"));
	auto getFactory = reinterpret_cast<GetFactoryProc> (::dlsym (module->handle, "GetPluginFactory"));
	if (!entry || !getFactory || !::dlsym (module->handle, "ModuleExit"))
	{
		error = "'" + module->library +
		        "' is not a VST 3 module (needs ModuleEntry, ModuleExit and GetPluginFactory)";
		return nullptr;
	}
	if (!entry (module->handle))
	{
		error = "the module entry of '" + module->library + "' failed";
		return nullptr;
	}
	module->entered = true;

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
			module->classList.emplace_back (entry1.cid, entry1.cardinality, entry1.category,
			                                entry1.name, 0, "", "", "", "");
	}
	return module;
}

HostModule::~HostModule ()
{
	pluginFactory = nullptr;
	if (entered)
		if (auto exitFunc = reinterpret_cast<ModuleExitFunc> (::dlsym (handle, "ModuleExit")))
			exitFunc ();
	if (handle)
		::dlclose (handle);
}

const PClassInfo2* HostModule::findClass (const char* category) const
{
	for (const PClassInfo2& entry : classList)
		if (std::strncmp (entry.category, category, PClassInfo::kCategorySize) == 0)
			return &entry;
	return nullptr;
}

} // namespace qxhost
