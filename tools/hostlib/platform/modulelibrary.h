// The platform's side of loading a VST 3 module: opening the library file, finding its symbols,
// calling its module entry and exit, closing it. Linux: dlopen and ModuleEntry/ModuleExit
// (linux/); Windows: LoadLibraryW and InitDll/ExitDll (windows/).
#pragma once

#include <memory>
#include <string>

namespace QXHost {

class ModuleLibrary
{
public:
	// Opens the library file; nullptr on failure, with the system's reason in error.
	static std::unique_ptr<ModuleLibrary> open (const std::string& path, std::string& error);
	// Closes the library.
	~ModuleLibrary ();

	ModuleLibrary (const ModuleLibrary&) = delete;
	ModuleLibrary& operator= (const ModuleLibrary&) = delete;

	// An exported symbol, nullptr if there is none.
	void* symbol (const char* name) const;

	// The module entry and exit points, called as a host calls them (false when the library has
	// none, or as they return).
	bool hasEntryPoints () const;
	bool enter () const;
	bool exit () const;

	// The entry point names, for messages ("ModuleEntry, ModuleExit" or "InitDll, ExitDll").
	static const char* const kEntryPointNames;
	// How the library file inside a bundle ends (".so", or ".vst3" for the DLL).
	static const char* const kFileSuffix;
	// The characters that separate folders in a path, and the one that joins them.
	static const char* const kPathSeparators;
	static const char kPathSeparator;
	// Where a user's VST 3 bundles are installed (~/.vst3, or the common VST3 folder on Windows).
	static std::string installFolder ();

private:
	explicit ModuleLibrary (void* library) : handle (library) {}
	void* handle;
};

} // namespace QXHost
