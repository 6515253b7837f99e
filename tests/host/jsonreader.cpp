#include "jsonreader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace QXTest {

namespace {

class Parser
{
public:
	explicit Parser (const std::string& document) : text (document) {}

	bool document (JsonValue& value, std::string& error)
	{
		const bool ok = parseValue (value) && (skipSpace (), pos == text.size () || fail ("text after the value"));
		if (!ok)
			error = "at offset " + std::to_string (pos) + ": " + message;
		return ok;
	}

private:
	bool fail (const char* what)
	{
		message = what;
		return false;
	}

	void skipSpace ()
	{
		while (pos < text.size () && std::strchr (" \t\r\n", text[pos]))
			++pos;
	}

	bool literal (const char* word)
	{
		const size_t length = std::strlen (word);
		if (text.compare (pos, length, word) != 0)
			return fail ("unknown literal");
		pos += length;
		return true;
	}

	bool parseValue (JsonValue& value)
	{
		skipSpace ();
		if (pos == text.size ())
			return fail ("missing value");
		switch (text[pos])
		{
			case '{': value.type = JsonValue::Type::Object; return parseObject (value);
			case '[': value.type = JsonValue::Type::Array; return parseArray (value);
			case '"': value.type = JsonValue::Type::String; return parseString (value.string);
			case 't':
				value.type = JsonValue::Type::Boolean;
				value.boolean = true;
				return literal ("true");
			case 'f': value.type = JsonValue::Type::Boolean; return literal ("false");
			case 'n': return literal ("null");
			default: value.type = JsonValue::Type::Number; return parseNumber (value.number);
		}
	}

	// A list with its opening bracket at pos: elements separated by commas, up to the closing one.
	template <class Element>
	bool parseList (char close, Element element)
	{
		++pos;
		skipSpace ();
		if (pos < text.size () && text[pos] == close)
			return ++pos, true;
		for (;;)
		{
			if (!element ())
				return false;
			skipSpace ();
			if (pos < text.size () && text[pos] == ',')
				++pos;
			else if (pos < text.size () && text[pos] == close)
				return ++pos, true;
			else
				return fail ("expected ',' or the closing bracket");
		}
	}

	bool parseObject (JsonValue& value)
	{
		return parseList ('}', [&] {
			std::pair<std::string, JsonValue> member;
			skipSpace ();
			if (pos == text.size () || text[pos] != '"')
				return fail ("expected a key");
			if (!parseString (member.first))
				return false;
			skipSpace ();
			if (pos == text.size () || text[pos++] != ':')
				return fail ("expected ':'");
			if (!parseValue (member.second))
				return false;
			value.members.push_back (std::move (member));
			return true;
		});
	}

	bool parseArray (JsonValue& value)
	{
		return parseList (']', [&] {
			value.items.emplace_back ();
			return parseValue (value.items.back ());
		});
	}

	bool hex4 (unsigned& unit)
	{
		if (pos + 4 > text.size ())
			return fail ("short \\u escape");
		const std::string digits = text.substr (pos, 4);
		char* end = nullptr;
		unit = static_cast<unsigned> (std::strtoul (digits.c_str (), &end, 16));
		if (*end != '\0' || digits.find_first_of ("+- ") != std::string::npos)
			return fail ("bad \\u escape");
		pos += 4;
		return true;
	}

	static void appendUtf8 (std::string& out, unsigned cp)
	{
		if (cp < 0x80)
			out += static_cast<char> (cp);
		else if (cp < 0x800)
			out += {static_cast<char> (0xC0 | (cp >> 6)), static_cast<char> (0x80 | (cp & 0x3F))};
		else if (cp < 0x10000)
			out += {static_cast<char> (0xE0 | (cp >> 12)), static_cast<char> (0x80 | ((cp >> 6) & 0x3F)),
			        static_cast<char> (0x80 | (cp & 0x3F))};
		else
			out += {static_cast<char> (0xF0 | (cp >> 18)), static_cast<char> (0x80 | ((cp >> 12) & 0x3F)),
			        static_cast<char> (0x80 | ((cp >> 6) & 0x3F)), static_cast<char> (0x80 | (cp & 0x3F))};
	}

	bool parseEscape (std::string& out)
	{
		if (pos == text.size ())
			return fail ("unterminated string");
		const char c = text[pos++];
		const char* const from = "\"\\/bfnrt";
		const char* const to = "\"\\/\b\f\n\r\t";
		if (const char* found = std::strchr (from, c); found && c)
			return out += to[found - from], true;
		if (c != 'u')
			return fail ("bad escape");
		unsigned unit = 0;
		if (!hex4 (unit))
			return false;
		if (unit >= 0xD800 && unit < 0xDC00)
		{
			unsigned low = 0;
			if (text.compare (pos, 2, "\\u") != 0 || (pos += 2, !hex4 (low)) || low < 0xDC00 || low >= 0xE000)
				return fail ("unpaired surrogate");
			unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
		}
		else if (unit >= 0xDC00 && unit < 0xE000)
			return fail ("unpaired surrogate");
		appendUtf8 (out, unit);
		return true;
	}

	bool parseString (std::string& out)
	{
		++pos;
		for (;;)
		{
			if (pos == text.size ())
				return fail ("unterminated string");
			const unsigned char c = static_cast<unsigned char> (text[pos++]);
			if (c == '"')
				return true;
			if (c < 0x20)
				return fail ("control character in a string");
			if (c != '\\')
				out += static_cast<char> (c);
			else if (!parseEscape (out))
				return false;
		}
	}

	size_t skipDigits ()
	{
		const size_t start = pos;
		while (pos < text.size () && std::isdigit (static_cast<unsigned char> (text[pos])))
			++pos;
		return pos - start;
	}

	// -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
	bool parseNumber (double& number)
	{
		const size_t start = pos;
		if (pos < text.size () && text[pos] == '-')
			++pos;
		const bool leadingZero = pos < text.size () && text[pos] == '0';
		const size_t integerDigits = skipDigits ();
		if (integerDigits == 0 || (leadingZero && integerDigits > 1))
			return fail ("bad number");
		if (pos < text.size () && text[pos] == '.' && (++pos, skipDigits () == 0))
			return fail ("bad number");
		if (pos < text.size () && (text[pos] == 'e' || text[pos] == 'E'))
		{
			++pos;
			if (pos < text.size () && (text[pos] == '+' || text[pos] == '-'))
				++pos;
			if (skipDigits () == 0)
				return fail ("bad number");
		}
		number = std::strtod (text.substr (start, pos - start).c_str (), nullptr);
		return true;
	}

	const std::string& text;
	size_t pos {0};
	const char* message {""};
};

} // namespace

const JsonValue& JsonValue::operator[] (const std::string& key) const
{
	static const JsonValue none;
	for (const auto& member : members)
		if (member.first == key)
			return member.second;
	return none;
}

std::vector<std::string> JsonValue::keys () const
{
	std::vector<std::string> result;
	for (const auto& member : members)
		result.push_back (member.first);
	return result;
}

bool parseJson (const std::string& text, JsonValue& value, std::string& error)
{
	value = JsonValue ();
	return Parser (text).document (value, error);
}

} // namespace QXTest
