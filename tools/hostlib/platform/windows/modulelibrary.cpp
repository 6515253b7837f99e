#include "platform/modulelibrary.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

namespace QXHost {

namespace {

using EntryFunction = bool (*) ();

std::wstring wide (const std::string& utf8)
{
	const int length = ::MultiByteToWideChar (CP_UTF8, 0, utf8.data (), static_cast<int> (utf8.size ()), nullptr, 0);
	std::wstring text (static_cast<size_t> (length), L'\0');
	::MultiByteToWideChar (CP_UTF8, 0, utf8.data (), static_cast<int> (utf8.size ()), text.data (), length);
	return text;
}

std::string utf8 (const wchar_t* text, int length)
{
	const int size = ::WideCharToMultiByte (CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
	std::string result (static_cast<size_t> (size), '\0');
	::WideCharToMultiByte (CP_UTF8, 0, text, length, result.data (), size, nullptr, nullptr);
	return result;
}

// In UTF-8 like every other text of the host (the narrow one would be in the ANSI code page).
std::string systemMessage (DWORD code)
{
	wchar_t* buffer = nullptr;
	const DWORD length =
	    ::FormatMessageW (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
	                      nullptr, code, 0, reinterpret_cast<wchar_t*> (&buffer), 0, nullptr);
	std::string message = length ? utf8 (buffer, static_cast<int> (length)) : "error " + std::to_string (code);
	::LocalFree (buffer);
	while (!message.empty () && (message.back () == '\n' || message.back () == '\r' || message.back () == ' '))
		message.pop_back ();
	return message;
}

} // namespace

const char* const ModuleLibrary::kEntryPointNames = "InitDll, ExitDll";
const char* const ModuleLibrary::kFileSuffix = ".vst3";
const char* const ModuleLibrary::kPathSeparators = "/\\";
const char ModuleLibrary::kPathSeparator = '\\';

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
	const wchar_t* common = ::_wgetenv (L"CommonProgramFiles");
	const std::string folder =
	    common ? utf8 (common, static_cast<int> (std::wcslen (common))) : "C:\\Program Files\\Common Files";
	return folder + "\\VST3";
}

} // namespace QXHost
