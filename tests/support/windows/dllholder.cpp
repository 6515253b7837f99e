// Holds a DLL loaded the way a host holds a plug-in, for the package checks: the installer and the
// uninstaller must notice it. Usage: qx_dll_holder <dll> <ready file> <stop file>. It loads the DLL,
// writes the ready file, and keeps the DLL loaded until the stop file exists.
#include <windows.h>

#include <cstdio>

int wmain (int argc, wchar_t** argv)
{
	if (argc != 4)
	{
		std::fprintf (stderr, "usage: qx_dll_holder <dll> <ready file> <stop file>\n");
		return 2;
	}
	HMODULE module = LoadLibraryW (argv[1]);
	if (!module)
	{
		std::fprintf (stderr, "qx_dll_holder: cannot load %ls (error %lu)\n", argv[1], GetLastError ());
		return 1;
	}
	HANDLE ready = CreateFileW (argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
	if (ready == INVALID_HANDLE_VALUE)
	{
		std::fprintf (stderr, "qx_dll_holder: cannot write %ls (error %lu)\n", argv[2], GetLastError ());
		return 1;
	}
	CloseHandle (ready);
	while (GetFileAttributesW (argv[3]) == INVALID_FILE_ATTRIBUTES)
		Sleep (50);
	FreeLibrary (module);
	return 0;
}
