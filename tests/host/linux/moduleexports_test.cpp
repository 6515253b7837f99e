// The Linux module's dynamic symbol table, read from the built file.
#include "tests/host/hostsupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST (Module, ExportsOnlyTheThreeEntryPoints)
{
	const std::string command =
	    "nm -D --defined-only '" + qxhost::HostModule::libraryInBundle (QX_TEST_BUNDLE) + "' 2>/dev/null";
	FILE* pipe = ::popen (command.c_str (), "r");
	ASSERT_NE (pipe, nullptr);
	std::string names;
	char line[512];
	while (std::fgets (line, sizeof line, pipe))
	{
		std::string text (line);
		names += text.substr (text.find_last_of (' ') + 1);
	}
	const int status = ::pclose (pipe);
	if (status != 0)
		GTEST_SKIP () << "nm is not available";
	EXPECT_EQ (names, "GetPluginFactory\nModuleEntry\nModuleExit\n");
}

} // namespace
