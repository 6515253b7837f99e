#include "platform/modulelibrary.h"

#include <windows.h>

#include <cstdlib>

namespace qxhost {

namespace {

using EntryFunction = bool (*) ();

std::wstring wide (const std::string& utf8)
{
	const int length = ::MultiByteToWideChar (CP_UTF8, 0, utf8.data (), static_cast<int> (utf8.size ()), nullptr, 0);
	std::wstring text (static_cast<size_t> (length), L'\0');
	::MultiByteToWideChar (CP_UTF8, 0, utf8.data (), static_cast<int> (utf8.size ()), text.data (), length);
	return text;
}

std::string systemMessage (DWORD code)
{
	char* buffer = nullptr;
	const DWORD length = ::FormatMessageA (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
	                                           FORMAT_MESSAGE_IGNORE_INSERTS,
	                                       nullptr, code, 0, reinterpret_cast<char*> (&buffer), 0, nullptr);
	std::string message = length ? std::string (buffer, length) : "error " + std::to_string (code);
	::LocalFree (buffer);
	while (!message.empty () && (message.back () == '\n' || message.back () == '\r' || message.back () == ' '))
		message.pop_back ();
	return message;
}

} // namespace

const char* const ModuleLibrary::kEntryPointNames = "InitDll, ExitDll";
const char* const ModuleLibrary::kFileSuffix = ".vst3";
const char* const ModuleLibrary::kPathSeparators = "/\\";

std::unique_ptr<ModuleLibrary> ModuleLibrary::open (const std::string& path, std::string& error)
{
	// No error dialog for a library that is missing or damaged: the caller reports it.
	const UINT previousMode = ::SetErrorMode (SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
	HMODULE module = ::LoadLibraryW (wide (path).c_str ());
	const DWORD code = ::GetLastError ();
	::SetErrorMode (previousMode);
	if (!module)
	{
		error = systemMessage (code);
		return nullptr;
	}
	return std::unique_ptr<ModuleLibrary> (new ModuleLibrary (module));
}

ModuleLibrary::~ModuleLibrary ()
{
	::FreeLibrary (static_cast<HMODULE> (handle));
}

void* ModuleLibrary::symbol (const char* name) const
{
	return reinterpret_cast<void*> (::GetProcAddress (static_cast<HMODULE> (handle), name));
}

bool ModuleLibrary::hasEntryPoints () const
{
	return symbol ("InitDll") && symbol ("ExitDll");
}

bool ModuleLibrary::enter () const
{
	auto entry = reinterpret_cast<EntryFunction> (symbol ("InitDll"));
	return entry && entry ();
}

bool ModuleLibrary::exit () const
{
	auto exitFunction = reinterpret_cast<EntryFunction> (symbol ("ExitDll"));
	return exitFunction && exitFunction ();
}

std::string ModuleLibrary::installFolder ()
{
	const char* common = std::getenv ("CommonProgramFiles");
	return std::string (common ? common : "C:\\Program Files\\Common Files") + "\\VST3";
}

} // namespace qxhost
