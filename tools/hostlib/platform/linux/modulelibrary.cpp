#include "platform/modulelibrary.h"

#include <dlfcn.h>

#include <cstdlib>

namespace QXHost {

namespace {
using EntryFunction = bool (*) (void*);
using ExitFunction = bool (*) ();
} // namespace

const char* const ModuleLibrary::kEntryPointNames = "ModuleEntry, ModuleExit";
const char* const ModuleLibrary::kFileSuffix = ".so";
const char* const ModuleLibrary::kPathSeparators = "/";
const char ModuleLibrary::kPathSeparator = '/';

std::unique_ptr<ModuleLibrary> ModuleLibrary::open (const std::string& path, std::string& error)
{
	void* handle = ::dlopen (path.c_str (), RTLD_NOW | RTLD_LOCAL);
	if (!handle)
	{
		const char* message = ::dlerror ();
		error = message ? message : "unknown error";
		return nullptr;
	}
	return std::unique_ptr<ModuleLibrary> (new ModuleLibrary (handle));
}

ModuleLibrary::~ModuleLibrary ()
{
	::dlclose (handle);
}

void* ModuleLibrary::symbol (const char* name) const
{
	return ::dlsym (handle, name);
}

bool ModuleLibrary::hasEntryPoints () const
{
	return symbol ("ModuleEntry") && symbol ("ModuleExit");
}

bool ModuleLibrary::enter () const
{
	auto entry = reinterpret_cast<EntryFunction> (symbol ("ModuleEntry"));
	return entry && entry (handle);
}

bool ModuleLibrary::exit () const
{
	auto exitFunction = reinterpret_cast<ExitFunction> (symbol ("ModuleExit"));
	return exitFunction && exitFunction ();
}

std::string ModuleLibrary::installFolder ()
{
	const char* home = std::getenv ("HOME");
	return std::string (home ? home : "") + "/.vst3";
}

} // namespace QXHost
