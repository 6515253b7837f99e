// The program's command line as UTF-8 texts, and its output set up for UTF-8. On Linux these are
// argv as it is; on Windows the wide command line, since argv holds it in the ANSI code page, which
// cannot hold most names (a path in Cyrillic or Japanese on a Western system).
#pragma once

#include <string>
#include <vector>

namespace QXHost {

// Every argument after the program's name.
std::vector<std::string> programArguments (int argc, char** argv);

// Makes a console show the program's UTF-8 output as text (Windows); nothing elsewhere.
void useUtf8Output ();

} // namespace QXHost
