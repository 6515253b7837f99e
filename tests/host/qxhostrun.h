// Runs the built qxhost (QX_TEST_QXHOST, defined by the test target) through the shell, as a user
// would, and collects what it printed and its exit code.
#pragma once

#include "tests/support/shellrun.h"

#include <string>

namespace QXTest {

// environment: assignments put before the command (LC_ALL=...), or shell commands ending in
// "exec" that set up its process.
inline ToolRun qxhost (const std::string& arguments, const std::string& environment = "")
{
	return runShell (environment + " '" + QX_TEST_QXHOST + "' " + arguments);
}

} // namespace QXTest
