#include "tests/sdk/entrypoints.h"

extern "C" bool ModuleEntry (void*);
extern "C" bool ModuleExit ();

void qxtest::loadLibrary (void*) {}

bool qxtest::moduleEntry (void* handle)
{
	return ModuleEntry (handle);
}

bool qxtest::moduleExit ()
{
	return ModuleExit ();
}
