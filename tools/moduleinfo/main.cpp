// qx_moduleinfo: writes the moduleinfo.json of a VST 3 bundle from its module, loaded through its
// factory as a host loads it. The build runs it on every freshly built module.
//
//   qx_moduleinfo BUNDLE OUTPUT
//
// The module's name is the bundle's name without ".vst3"; snapshots are those in the bundle's
// Resources/Snapshots folder. Exit codes: 0 written, 1 the file could not be written, 2 a bad
// command line, 4 the bundle does not load. A failed run leaves no output file.
#include "moduleinfo.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

bool writeFile (const std::string& path, const std::string& text)
{
	const std::string partial = path + ".partial";
	{
		std::ofstream out (partial, std::ios::binary | std::ios::trunc);
		if (!(out << text) || !out.flush ())
		{
			out.close ();
			std::remove (partial.c_str ());
			return false;
		}
	}
	if (std::rename (partial.c_str (), path.c_str ()) != 0)
	{
		std::remove (partial.c_str ());
		return false;
	}
	return true;
}

} // namespace

int main (int argc, char** argv)
{
	if (argc != 3)
	{
		std::cerr << "usage: qx_moduleinfo BUNDLE OUTPUT\n";
		return 2;
	}
	std::filesystem::path bundle (argv[1]);
	if (!bundle.has_filename ())
		bundle = bundle.parent_path ();
	const std::string output = argv[2];
	std::remove (output.c_str ());

	// The module's code stays mapped until the process ends: the libraries it brings in keep
	// allocations in their globals, which a leak checker would report once they were unmapped.
	::dlopen (QXHost::HostModule::libraryInBundle (bundle.string ()).c_str (), RTLD_NOW | RTLD_NODELETE);

	std::string error;
	auto module = QXHost::HostModule::load (bundle.string (), error);
	if (!module)
	{
		std::cerr << "qx_moduleinfo: " << error << "\n";
		return 4;
	}
	const std::string json =
	    QXHost::moduleInfoJson (*module, bundle.stem ().string (), (bundle / "Contents" / "Resources").string ());
	if (!writeFile (output, json))
	{
		std::cerr << "qx_moduleinfo: cannot write '" << output << "'\n";
		return 1;
	}
	return 0;
}
