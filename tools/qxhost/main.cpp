// qxhost: a command-line VST 3 host for the qx Morvane bundle (or any stereo VST 3 effect).
#include "commands.h"
#include "platform/programarguments.h"

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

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
	QXHost::useUtf8Output ();
	// UTF-8 from here on, on Windows too (taken from the wide command line there).
	const std::vector<std::string> arguments = QXHost::programArguments (argc, argv);
	if (arguments.empty () || arguments[0] == "--help" || arguments[0] == "help")
	{
		printUsage (arguments.empty () ? std::cerr : std::cout);
		return arguments.empty () ? QXHost::kExitUsage : QXHost::kExitOk;
	}
	for (const QXHost::Command* command : commands)
		if (arguments[0] == command->name)
			return command->run (std::vector<std::string> (arguments.begin () + 1, arguments.end ()));
	std::cerr << "qxhost: unknown command '" << arguments[0] << "'\n";
	printUsage (std::cerr);
	return QXHost::kExitUsage;
}
