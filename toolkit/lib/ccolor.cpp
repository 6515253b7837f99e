#include "ccolor.h"
#include "cfont.h"

#include <cstdio>

namespace VSTGUI {

namespace {
int hexDigit (char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}
} // namespace

bool parseColorString (const std::string& text, CColor& color)
{
	if ((text.size () != 7 && text.size () != 9) || text[0] != '#')
		return false;
	uint8_t channels[4] = {0, 0, 0, 255};
	for (size_t i = 0; i * 2 + 1 < text.size (); ++i)
	{
		int hi = hexDigit (text[1 + i * 2]);
		int lo = hexDigit (text[2 + i * 2]);
		if (hi < 0 || lo < 0)
			return false;
		channels[i] = static_cast<uint8_t> (hi * 16 + lo);
	}
	color = CColor (channels[0], channels[1], channels[2], channels[3]);
	return true;
}

std::string colorToString (const CColor& color)
{
	char buffer[16];
	std::snprintf (buffer, sizeof (buffer), "#%02x%02x%02x%02x", color.red, color.green, color.blue, color.alpha);
	return buffer;
}

CFontRef getNormalFont ()
{
	static SharedPointer<CFontDesc> font = makeOwned<CFontDesc> ("DejaVu Sans", 12.);
	return font;
}

CFontRef getSmallFont ()
{
	static SharedPointer<CFontDesc> font = makeOwned<CFontDesc> ("DejaVu Sans", 10.);
	return font;
}

CFontRef getBigFont ()
{
	static SharedPointer<CFontDesc> font = makeOwned<CFontDesc> ("DejaVu Sans", 14.);
	return font;
}

} // namespace VSTGUI
