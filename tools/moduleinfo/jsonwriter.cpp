#include "jsonwriter.h"

#include "qxnumbers.h"

#include <cstdio>

namespace QXHost {

namespace {

// The length of the well-formed UTF-8 sequence at text[i], 0 when there is none: no overlong
// forms, no surrogates, nothing above U+10FFFF.
size_t utf8SequenceLength (const std::string& text, size_t i)
{
	const auto byte = [&] (size_t k) { return static_cast<unsigned char> (text[k]); };
	const unsigned char lead = byte (i);
	size_t length = 0;
	unsigned char low = 0x80, high = 0xBF; // the range of the second byte
	if (lead >= 0xC2 && lead <= 0xDF)
		length = 2;
	else if (lead >= 0xE0 && lead <= 0xEF)
	{
		length = 3;
		low = lead == 0xE0 ? 0xA0 : 0x80;
		high = lead == 0xED ? 0x9F : 0xBF;
	}
	else if (lead >= 0xF0 && lead <= 0xF4)
	{
		length = 4;
		low = lead == 0xF0 ? 0x90 : 0x80;
		high = lead == 0xF4 ? 0x8F : 0xBF;
	}
	if (length == 0 || i + length > text.size () || byte (i + 1) < low || byte (i + 1) > high)
		return 0;
	for (size_t k = 2; k < length; ++k)
		if (byte (i + k) < 0x80 || byte (i + k) > 0xBF)
			return 0;
	return length;
}

} // namespace

std::string JsonWriter::quote (const std::string& value)
{
	std::string result = "\"";
	for (size_t i = 0; i < value.size ();)
	{
		const unsigned char c = static_cast<unsigned char> (value[i]);
		if (c >= 0x80)
		{
			const size_t length = utf8SequenceLength (value, i);
			result += length ? value.substr (i, length) : "\xEF\xBF\xBD";
			i += length ? length : 1;
			continue;
		}
		switch (c)
		{
			case '"': result += "\\\""; break;
			case '\\': result += "\\\\"; break;
			case '\n': result += "\\n"; break;
			case '\r': result += "\\r"; break;
			case '\t': result += "\\t"; break;
			default:
				if (c < 0x20)
				{
					char escape[8];
					std::snprintf (escape, sizeof escape, "\\u%04X", c);
					result += escape;
				}
				else
					result += static_cast<char> (c);
		}
		++i;
	}
	return result + "\"";
}

void JsonWriter::item (const char* key)
{
	if (depth > 0)
	{
		out += first ? "\n" : ",\n";
		out.append (static_cast<size_t> (depth) * 2, ' ');
	}
	first = false;
	if (key)
		out += quote (key) + ": ";
}

void JsonWriter::open (const char* key, char bracket)
{
	item (key);
	out += bracket;
	++depth;
	first = true;
}

void JsonWriter::close (char bracket)
{
	--depth;
	if (!first)
	{
		out += '\n';
		out.append (static_cast<size_t> (depth) * 2, ' ');
	}
	out += bracket;
	first = false;
	if (depth == 0)
		out += '\n';
}

void JsonWriter::string (const char* key, const std::string& value)
{
	item (key);
	out += quote (value);
}

void JsonWriter::boolean (const char* key, bool value)
{
	item (key);
	out += value ? "true" : "false";
}

void JsonWriter::integer (const char* key, long long value)
{
	item (key);
	out += std::to_string (value);
}

void JsonWriter::number (const char* key, double value)
{
	item (key);
	const std::string digits = QXNumbers::general (value, 15);
	out += digits.find_first_of (".eE") == std::string::npos ? digits + ".0" : digits;
}

} // namespace QXHost
