#include "platform/programarguments.h"

namespace QXHost {

std::vector<std::string> programArguments (int argc, char** argv)
{
	return argc > 1 ? std::vector<std::string> (argv + 1, argv + argc) : std::vector<std::string> ();
}

void useUtf8Output ()
{}

} // namespace QXHost
