#include "public.sdk/source/main/moduleentry.h"

#include <gtest/gtest.h>

extern "C" bool ModuleEntry (void*);
extern "C" bool ModuleExit ();

namespace {
int initCalls = 0;
int deinitCalls = 0;
bool hookResult = true;
} // namespace

bool InitModule ()
{
	++initCalls;
	return hookResult;
}

bool DeinitModule ()
{
	++deinitCalls;
	return hookResult;
}

namespace {

// The entry count is process-wide, so the whole sequence lives in one test.
TEST (ModuleEntry, CountsEntriesAndRunsEachHookOnceAtTheEdges)
{
	EXPECT_FALSE (ModuleExit ()) << "exit without entry";
	EXPECT_EQ (deinitCalls, 0);

	int handle = 0;
	EXPECT_TRUE (ModuleEntry (&handle));
	EXPECT_TRUE (ModuleEntry (nullptr));
	EXPECT_EQ (initCalls, 1);
	EXPECT_EQ (Steinberg::getModuleHandle (), &handle);

	EXPECT_TRUE (ModuleExit ());
	EXPECT_EQ (deinitCalls, 0);
	EXPECT_TRUE (ModuleExit ());
	EXPECT_EQ (deinitCalls, 1);
	EXPECT_FALSE (ModuleExit ()) << "third exit after two entries";
	EXPECT_EQ (deinitCalls, 1);

	// The hooks' results come back from the entry and the exit that ran them.
	hookResult = false;
	EXPECT_FALSE (ModuleEntry (nullptr));
	EXPECT_TRUE (ModuleEntry (nullptr));
	EXPECT_TRUE (ModuleExit ());
	EXPECT_FALSE (ModuleExit ());
	EXPECT_EQ (initCalls, 2);
	EXPECT_EQ (deinitCalls, 2);
}

} // namespace
