#include "bundlelocation.h"

#include "platform/modulelibrary.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#ifndef QX_BUILT_BUNDLE
#define QX_BUILT_BUNDLE ""
#endif

namespace QXHost {

namespace {
// The path is UTF-8; the file system gets it as the platform's own (wide on Windows).
bool exists (const std::string& path)
{
	std::error_code error;
	return !path.empty () && std::filesystem::exists (std::filesystem::u8path (path), error);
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

} // namespace QXHost
