// Where the editor's value boxes lie: read from the bundle's own UI description with the editor
// toolkit (the file and the code the editor itself uses), so that --type clicks the box a person
// would click.
#pragma once

#include <cstdint>
#include <string>

namespace QXHost {

struct ValueBox
{
	double centreX {0.}; // in the description's coordinates (the editor at 100 %)
	double centreY {0.};
	double templateWidth {0.}; // the editor's width at 100 %
};

// The value box (a value display, not a label) of the parameter in the bundle's description.
// False with the reason when there is none.
bool findValueBox (const std::string& bundlePath, int32_t parameterId, ValueBox& box, std::string& error);

} // namespace QXHost
