#include "qxnumbers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace QXNumbers {

namespace {

// Beyond any count a caller means; keeps the buffers bounded.
constexpr int kMostDigits = 1100;

// A sign, the digits of the largest double before the point, the point and an exponent.
constexpr size_t kRoom = 2 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + 8;

std::string toChars (double value, std::chars_format format, int precision)
{
	std::string text (kRoom + static_cast<size_t> (precision), '\0');
	const auto result = std::to_chars (text.data (), text.data () + text.size (), value, format, precision);
	text.resize (result.ec == std::errc () ? static_cast<size_t> (result.ptr - text.data ()) : 0);
	return text;
}

bool isDigit (char c)
{
	return c >= '0' && c <= '9';
}

size_t skipDigits (std::string_view text, size_t at)
{
	while (at < text.size () && isDigit (text[at]))
		++at;
	return at;
}

bool isBlank (char c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed (std::string_view text)
{
	while (!text.empty () && isBlank (text.front ()))
		text.remove_prefix (1);
	while (!text.empty () && isBlank (text.back ()))
		text.remove_suffix (1);
	return text;
}

} // namespace

std::string fixed (double value, int decimals)
{
	return toChars (value, std::chars_format::fixed, std::clamp (decimals, 0, kMostDigits));
}

std::string general (double value, int significantDigits)
{
	return toChars (value, std::chars_format::general, std::clamp (significantDigits, 1, kMostDigits));
}

bool readLeading (std::string_view text, double& value, size_t& used, DecimalMark mark)
{
	// Where the number ends: sign, digits, fraction, exponent. from_chars takes no '+' and only a
	// point, so it is given the number without the one and with the other.
	size_t at = 0;
	const bool plus = !text.empty () && text[0] == '+';
	if (!text.empty () && (text[0] == '+' || text[0] == '-'))
		++at;
	const size_t wholeStart = at;
	at = skipDigits (text, at);
	size_t digits = at - wholeStart;
	size_t markAt = std::string_view::npos;
	if (at < text.size () && (text[at] == '.' || (text[at] == ',' && mark == DecimalMark::pointOrComma)))
	{
		markAt = at;
		const size_t fractionStart = at + 1;
		at = skipDigits (text, fractionStart);
		digits += at - fractionStart;
	}
	if (digits == 0)
		return false;
	if (at < text.size () && (text[at] == 'e' || text[at] == 'E'))
	{
		size_t exponent = at + 1;
		if (exponent < text.size () && (text[exponent] == '+' || text[exponent] == '-'))
			++exponent;
		if (exponent < text.size () && isDigit (text[exponent]))
			at = skipDigits (text, exponent);
	}

	std::string number (text.substr (plus ? 1 : 0, at - (plus ? 1 : 0)));
	if (markAt != std::string_view::npos)
		number[markAt - (plus ? 1 : 0)] = '.';
	double read = 0.;
	const auto result = std::from_chars (number.data (), number.data () + number.size (), read);
	if (result.ec != std::errc () || result.ptr != number.data () + number.size ())
		return false;
	value = read;
	used = at;
	return true;
}

bool readWhole (std::string_view text, double& value, DecimalMark mark)
{
	text = trimmed (text);
	double read = 0.;
	size_t used = 0;
	if (!readLeading (text, read, used, mark) || used != text.size ())
		return false;
	value = read;
	return true;
}

bool readWhole (std::string_view text, long long& value)
{
	text = trimmed (text);
	if (!text.empty () && text[0] == '+' && text.size () > 1 && text[1] != '-')
		text.remove_prefix (1);
	long long read = 0;
	const auto result = std::from_chars (text.data (), text.data () + text.size (), read);
	if (text.empty () || result.ec != std::errc () || result.ptr != text.data () + text.size ())
		return false;
	value = read;
	return true;
}

} // namespace QXNumbers
