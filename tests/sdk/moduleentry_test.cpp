#include "public.sdk/source/main/moduleentry.h"
#include "tests/sdk/entrypoints.h"

#include <gtest/gtest.h>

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
	using qxtest::moduleEntry;
	using qxtest::moduleExit;
	EXPECT_FALSE (moduleExit ()) << "exit without entry";
	EXPECT_EQ (deinitCalls, 0);

	int handle = 0;
	qxtest::loadLibrary (&handle);
	EXPECT_TRUE (moduleEntry (&handle));
	EXPECT_TRUE (moduleEntry (nullptr));
	EXPECT_EQ (initCalls, 1);
	EXPECT_EQ (Steinberg::getModuleHandle (), &handle);

	EXPECT_TRUE (moduleExit ());
	EXPECT_EQ (deinitCalls, 0);
	EXPECT_TRUE (moduleExit ());
	EXPECT_EQ (deinitCalls, 1);
	EXPECT_FALSE (moduleExit ()) << "third exit after two entries";
	EXPECT_EQ (deinitCalls, 1);

	// The hooks' results come back from the entry and the exit that ran them.
	hookResult = false;
	EXPECT_FALSE (moduleEntry (nullptr));
	EXPECT_TRUE (moduleEntry (nullptr));
	EXPECT_TRUE (moduleExit ());
	EXPECT_FALSE (moduleExit ());
	EXPECT_EQ (initCalls, 2);
	EXPECT_EQ (deinitCalls, 2);
	EXPECT_EQ (Steinberg::getModuleHandle (), &handle) << "the loaded library's handle stays";
}

} // namespace
