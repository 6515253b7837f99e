#include "source/header/plugpresetname.h"

#include <cstring>

namespace Steinberg {
namespace Vst {

std::string presetNameRefusal (const std::string& name)
{
	if (name.empty ())
		return "Type a name for the preset.";
	if (name.size () > kMaxPresetNameBytes)
		return "The name is too long.";
	for (unsigned char c : name)
	{
		if (c < 0x20 || c == 0x7f)
			return "A name cannot hold control characters.";
		if (std::strchr ("\\/:*?\"<>|", c))
			return std::string ("A name cannot hold the character ") + static_cast<char> (c) + ".";
	}
	if (name == "." || name == "..")
		return "\"" + name + "\" cannot be a file name.";
	if (name.back () == '.' || name.back () == ' ')
		return "A name cannot end with a dot or a space.";
	// Windows reserves device names, also followed by an extension ("CON.txt") and blanks.
	std::string stem = name.substr (0, name.find ('.'));
	while (!stem.empty () && stem.back () == ' ')
		stem.pop_back ();
	for (char& c : stem)
		if (c >= 'a' && c <= 'z')
			c = static_cast<char> (c - 'a' + 'A');
	const bool numbered = stem.size () == 4 && stem[3] >= '1' && stem[3] <= '9' &&
	                      (stem.compare (0, 3, "COM") == 0 || stem.compare (0, 3, "LPT") == 0);
	if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || numbered)
		return "\"" + name.substr (0, stem.size ()) + "\" is a name Windows reserves.";
	return {};
}

} // namespace Vst
} // namespace Steinberg
