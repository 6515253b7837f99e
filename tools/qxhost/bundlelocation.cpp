#include "bundlelocation.h"

#include "platform/modulelibrary.h"

#include <sys/stat.h>

#include <cstdlib>
#include <iostream>

#ifndef QX_BUILT_BUNDLE
#define QX_BUILT_BUNDLE ""
#endif

namespace qxhost {

namespace {
bool exists (const std::string& path)
{
	struct stat st {};
	return !path.empty () && ::stat (path.c_str (), &st) == 0;
}
} // namespace

std::string defaultBundlePath ()
{
	const std::string built = QX_BUILT_BUNDLE;
	if (exists (built))
		return built;
	return ModuleLibrary::installFolder () + "/QX_Morvane.vst3";
}

std::shared_ptr<HostModule> loadBundle (const std::optional<std::string>& given)
{
	const std::string path = given ? *given : defaultBundlePath ();
	std::string error;
	auto module = HostModule::load (path, error);
	if (!module)
		std::cerr << "qxhost: " << error << "\n";
	return module;
}

} // namespace qxhost
