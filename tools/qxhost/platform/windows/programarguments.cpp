#include "platform/programarguments.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdlib>

namespace QXHost {

namespace {

std::string utf8 (const wchar_t* text)
{
	const int size = ::WideCharToMultiByte (CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
	if (size <= 1)
		return {};
	std::string result (static_cast<size_t> (size), '\0');
	::WideCharToMultiByte (CP_UTF8, 0, text, -1, result.data (), size, nullptr, nullptr);
	result.pop_back (); // the terminating NUL
	return result;
}

} // namespace

std::vector<std::string> programArguments (int argc, char** argv)
{
	int count = 0;
	LPWSTR* wide = ::CommandLineToArgvW (::GetCommandLineW (), &count);
	if (!wide)
		return argc > 1 ? std::vector<std::string> (argv + 1, argv + argc) : std::vector<std::string> ();
	std::vector<std::string> arguments;
	for (int i = 1; i < count; ++i)
		arguments.push_back (utf8 (wide[i]));
	::LocalFree (wide);
	return arguments;
}

namespace {
UINT consoleCodePageBefore = 0;
}

// The console's code page is the console's, not the program's: it is put back at the exit.
void useUtf8Output ()
{
	consoleCodePageBefore = ::GetConsoleOutputCP ();
	if (consoleCodePageBefore == 0 || consoleCodePageBefore == CP_UTF8 || !::SetConsoleOutputCP (CP_UTF8))
		return;
	std::atexit ([] { ::SetConsoleOutputCP (consoleCodePageBefore); });
}

} // namespace QXHost
