#include "bundlelocation.h"

#include "bundlefolders.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#ifndef QX_BUILT_BUNDLE
#define QX_BUILT_BUNDLE ""
#endif

namespace QXHost {

namespace {
constexpr const char* kBundleName = "QX_Morvane.vst3";

// The path is UTF-8; the file system gets it as the platform's own (wide on Windows).
bool exists (const std::string& path)
{
	std::error_code error;
	return !path.empty () && std::filesystem::exists (std::filesystem::u8path (path), error);
}

std::string joined (const std::string& folder)
{
#ifdef _WIN32
	return folder + "\\" + kBundleName;
#else
	return folder + "/" + kBundleName;
#endif
}
} // namespace

std::string defaultBundlePath (std::string* why)
{
	const std::string built = QX_BUILT_BUNDLE;
	if (exists (built))
	{
		if (why)
			*why = "the bundle built beside this qxhost";
		return built;
	}
	const auto folders = bundleFolders ();
	for (const BundleFolder& folder : folders)
	{
		const std::string path = joined (folder.path);
		if (exists (path))
		{
			if (why)
				*why = std::string ("found in the ") + folder.kind + " VST 3 folder " + folder.path;
			return path;
		}
	}
	if (why)
		why->clear ();
	return folders.empty () ? std::string (kBundleName) : joined (folders.front ().path);
}

std::shared_ptr<HostModule> loadBundle (const std::optional<std::string>& given)
{
	std::string why;
	const std::string path = given ? *given : defaultBundlePath (&why);
	if (!given)
	{
		if (why.empty ())
		{
			std::cerr << "qxhost: no " << kBundleName << " in the VST 3 folders:";
			for (const BundleFolder& folder : bundleFolders ())
				std::cerr << " " << folder.path;
			std::cerr << " (name one with --bundle)\n";
			return nullptr;
		}
		std::cerr << "qxhost: using " << path << " (" << why << ")\n";
	}
	std::string error;
	auto module = HostModule::load (path, error);
	if (!module)
		std::cerr << "qxhost: " << error << "\n";
	return module;
}

} // namespace QXHost
