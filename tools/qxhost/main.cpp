// qxhost: a command-line VST 3 host for the qx Morvane bundle (or any stereo VST 3 effect).
#include "commands.h"

#include <clocale>
#include <cstring>
#include <iostream>

namespace {

const QXHost::Command* const commands[] = {
    &QXHost::infoCommand,
#if QX_WITH_AUDIO_FILE_COMMANDS
    &QXHost::renderCommand,
    &QXHost::toneCommand,
#endif
#if QX_WITH_EDITOR_COMMAND
    &QXHost::editorCommand,
#endif
};

void printUsage (std::ostream& out)
{
	out << "usage: qxhost <command> [arguments]\n\ncommands:\n";
	for (const QXHost::Command* command : commands)
		out << "  " << command->name << " " << command->usage << "\n      " << command->summary << "\n";
	out << "\nexit codes: 0 done, 1 plug-in or output failure, 2 bad command line or setting,\n"
	       "            3 unusable audio file, 4 bundle does not load\n";
}

} // namespace

int main (int argc, char** argv)
{
	// The user's locale, as GTK and Qt hosts take it at start-up: the plug-in meets it here as it
	// does there. qxhost's own numbers do not depend on it.
	std::setlocale (LC_ALL, "");
	if (argc < 2 || !std::strcmp (argv[1], "--help") || !std::strcmp (argv[1], "help"))
	{
		printUsage (argc < 2 ? std::cerr : std::cout);
		return argc < 2 ? QXHost::kExitUsage : QXHost::kExitOk;
	}
	for (const QXHost::Command* command : commands)
		if (!std::strcmp (argv[1], command->name))
			return command->run (std::vector<std::string> (argv + 2, argv + argc));
	std::cerr << "qxhost: unknown command '" << argv[1] << "'\n";
	printUsage (std::cerr);
	return QXHost::kExitUsage;
}
