// The subcommands of qxhost. Each lives in its own cmd_<name>.cpp; adding one means writing that
// file, declaring its Command here and listing it in main.cpp.
#pragma once

#include <string>
#include <vector>

namespace QXHost {

// Exit codes, shared by every subcommand.
enum ExitCode
{
	kExitOk = 0,
	kExitFailure = 1, // the plug-in misbehaved, or writing the output failed
	kExitUsage = 2,   // bad command line or bad setting
	kExitFile = 3,    // missing, unreadable or unsuitable audio file
	kExitBundle = 4,  // the bundle does not load
};

struct Command
{
	const char* name;
	const char* usage;   // the arguments after the name
	const char* summary; // one line
	int (*run) (const std::vector<std::string>& args);
};

extern const Command infoCommand;
extern const Command renderCommand;
extern const Command toneCommand;
extern const Command editorCommand;
extern const Command presetsCommand;

} // namespace QXHost
