// qx_snapshot: renders the plug-in's editor at the parameters' defaults into the pictures that hosts
// show before they open it, offscreen (no X server). The build runs it whenever the UI description
// or the code changes.
//
//   qx_snapshot UI_DESCRIPTION FOLDER
//
// writes FOLDER/<processor class ID>_snapshot.png at the editor's size and
// FOLDER/<processor class ID>_snapshot_2.0x.png at twice its size. Exit codes: 0 written, 1 the
// editor could not be built or a picture not written, 2 a bad command line.
#include "source/plugcontroller.h"
#include "source/plugidentity.h"

#include "platform/graphics.h"
#include "vst3/vst3editor.h"

#include <filesystem>
#include <iostream>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

struct Snapshot
{
	double scale;
	const char* suffix;
};
constexpr Snapshot kSnapshots[] = {{1., "_snapshot.png"}, {2., "_snapshot_2.0x.png"}};

// Builds the editor's view tree and draws it into each picture; false with the reason on standard
// error.
bool writeSnapshots (VSTGUI::VST3Editor& editor, const std::string& folder)
{
	if (!editor.createFrame ())
	{
		std::cerr << "qx_snapshot: " << editor.getError () << "\n";
		return false;
	}
	char8 classId[33];
	Identity::processorUID ().toString (classId);
	for (const Snapshot& snapshot : kSnapshots)
	{
		std::string error;
		if (!editor.getFrame ()->renderToPNG (folder + "/" + classId + snapshot.suffix, snapshot.scale, &error))
		{
			std::cerr << "qx_snapshot: " << error << "\n";
			return false;
		}
	}
	return true;
}

int render (const std::string& description, const std::string& folder)
{
	auto controller = owned (new PlugController);
	if (controller->initialize (nullptr) != kResultOk)
	{
		std::cerr << "qx_snapshot: the controller does not initialise\n";
		return 1;
	}
	// The editor goes before the controller's terminate, as a host closes it first.
	const bool written = writeSnapshots (*owned (controller->createEditor (description.c_str ())), folder);
	controller->terminate ();
	return written ? 0 : 1;
}

} // namespace

int main (int argc, char** argv)
{
	if (argc != 3)
	{
		std::cerr << "usage: qx_snapshot UI_DESCRIPTION FOLDER\n";
		return 2;
	}
	// A relative name would be looked up in the Resources folder of a bundle that holds this program.
	const int result = render (std::filesystem::absolute (argv[1]).string (), argv[2]);
	// Empties the drawing libraries' caches, so that a leak checker sees only this program's leaks.
	VSTGUI::Platform::releaseGraphicsCaches ();
	return result;
}
