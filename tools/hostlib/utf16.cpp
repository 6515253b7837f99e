#include "utf16.h"

namespace QXHost {

namespace {

void append (std::string& out, char32_t cp)
{
	if (cp < 0x80)
		out += static_cast<char> (cp);
	else if (cp < 0x800)
	{
		out += static_cast<char> (0xC0 | (cp >> 6));
		out += static_cast<char> (0x80 | (cp & 0x3F));
	}
	else if (cp < 0x10000)
	{
		out += static_cast<char> (0xE0 | (cp >> 12));
		out += static_cast<char> (0x80 | ((cp >> 6) & 0x3F));
		out += static_cast<char> (0x80 | (cp & 0x3F));
	}
	else
	{
		out += static_cast<char> (0xF0 | (cp >> 18));
		out += static_cast<char> (0x80 | ((cp >> 12) & 0x3F));
		out += static_cast<char> (0x80 | ((cp >> 6) & 0x3F));
		out += static_cast<char> (0x80 | (cp & 0x3F));
	}
}

bool isHigh (char16_t u)
{
	return u >= 0xD800 && u < 0xDC00;
}
bool isLow (char16_t u)
{
	return u >= 0xDC00 && u < 0xE000;
}

} // namespace

std::string toUtf8 (const Steinberg::char16* text, size_t maxUnits)
{
	std::string out;
	if (!text)
		return out;
	for (size_t i = 0; i < maxUnits && text[i]; ++i)
	{
		const char16_t unit = static_cast<char16_t> (text[i]);
		if (isHigh (unit) && i + 1 < maxUnits && isLow (static_cast<char16_t> (text[i + 1])))
		{
			const char16_t low = static_cast<char16_t> (text[++i]);
			append (out, 0x10000 + ((static_cast<char32_t> (unit) - 0xD800) << 10) + (low - 0xDC00));
		}
		else if (isHigh (unit) || isLow (unit))
			append (out, 0xFFFD);
		else
			append (out, unit);
	}
	return out;
}

} // namespace QXHost
