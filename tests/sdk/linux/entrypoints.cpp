#include "tests/sdk/entrypoints.h"

extern "C" bool ModuleEntry (void*);
extern "C" bool ModuleExit ();

void QXTest::loadLibrary (void*)
{}

bool QXTest::moduleEntry (void* handle)
{
	return ModuleEntry (handle);
}

bool QXTest::moduleExit ()
{
	return ModuleExit ();
}
