// The editor on Linux: an X11 child window of the host's window ID, driven by the host's run loop.
#include "../editorplatform.h"

#include "runloopeventloop.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace VSTGUI {
namespace EditorPlatform {

using namespace Steinberg;

FIDString windowType ()
{
	return kPlatformTypeX11EmbedWindowID;
}

std::unique_ptr<Platform::IEventLoop> createEventLoop (IPlugFrame* plugFrame, std::string* error)
{
	FUnknownPtr<Linux::IRunLoop> runLoop (plugFrame);
	if (!runLoop)
	{
		if (error)
			*error = "the host offers no run loop (Linux::IRunLoop through its IPlugFrame)";
		return nullptr;
	}
	return std::make_unique<RunLoopEventLoop> (runLoop);
}

std::unique_ptr<Platform::IWindow> createWindow (void* parent, int width, int height, double contentScale,
                                                 Platform::IWindowClient& client, Platform::IEventLoop& loop,
                                                 std::string* error)
{
	return Platform::createX11ChildWindow (static_cast<uint32_t> (reinterpret_cast<uintptr_t> (parent)), width, height,
	                                       contentScale, client, loop, error);
}

double displayScale ()
{
	return 1.;
}

std::string moduleFilePath ()
{
	Dl_info info {};
	// Any function of this module tells which file the module was loaded from.
	if (!dladdr (reinterpret_cast<void*> (&moduleFilePath), &info) || !info.dli_fname)
		return {};
	char resolved[PATH_MAX];
	return realpath (info.dli_fname, resolved) ? resolved : info.dli_fname;
}

bool isAbsolutePath (const std::string& path)
{
	return !path.empty () && path.front () == '/';
}

void releaseModuleResources ()
{}

void releaseEditorGraphics ()
{}

} // namespace EditorPlatform
} // namespace VSTGUI
