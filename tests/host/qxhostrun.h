// Runs the built qxhost (QX_TEST_QXHOST, defined by the test target) through the shell, as a user
// would, and collects what it printed and its exit code.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace QXTest {

struct ToolRun
{
	int exitCode;
	std::string output; // stdout and stderr
};

// environment: assignments put before the command (LC_ALL=...), or shell commands ending in
// "exec" that set up its process.
inline ToolRun qxhost (const std::string& arguments, const std::string& environment = "")
{
	const std::string command = environment + " '" + QX_TEST_QXHOST + "' " + arguments + " 2>&1";
	FILE* pipe = ::popen (command.c_str (), "r");
	ToolRun run {-1, {}};
	if (!pipe)
		return run;
	char buffer[512];
	while (std::fgets (buffer, sizeof buffer, pipe))
		run.output += buffer;
	const int status = ::pclose (pipe);
	run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
	return run;
}

} // namespace QXTest
