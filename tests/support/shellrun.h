// Runs a command through the shell, as a user would, and collects what it printed and its exit
// code.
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

inline ToolRun runShell (const std::string& command)
{
	const std::string full = command + " 2>&1";
	FILE* pipe = ::popen (full.c_str (), "r");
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
