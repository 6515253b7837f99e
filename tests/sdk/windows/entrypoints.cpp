#include "tests/sdk/entrypoints.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain (HINSTANCE, DWORD, LPVOID);
extern "C" bool InitDll ();
extern "C" bool ExitDll ();

void qxtest::loadLibrary (void* handle)
{
	DllMain (static_cast<HINSTANCE> (handle), DLL_PROCESS_ATTACH, nullptr);
}

bool qxtest::moduleEntry (void*)
{
	return InitDll ();
}

bool qxtest::moduleExit ()
{
	return ExitDll ();
}
