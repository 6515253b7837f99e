// Numbers to text and back, the same whatever locale the process has: written as the C library
// writes them in the "C" locale, with a decimal point. Hosts built on GTK or Qt set the user's
// locale at start-up, in which printf, strtod and their kin write and read a decimal comma in
// many languages; nothing here depends on it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace QXNumbers {

// As printf's "%.*f": fixed notation with that many digits after the point ("-1.50" for -1.5
// and 2). A negative count is taken as 0.
std::string fixed (double value, int decimals);

// As printf's "%.*g": at most that many significant digits, trailing zeros dropped, an exponent
// for very large and very small values ("31.5", "0.125", "1e+20"). A count below 1 is taken as 1.
std::string general (double value, int significantDigits = 6);

// What may separate a number's whole part from its fraction when reading.
enum class DecimalMark
{
	point,        // "1.5" only: files and command lines, where a comma may separate numbers
	pointOrComma, // "1.5" or "1,5": what a person types
};

// Reads a decimal number at the start of the text: an optional sign, digits with an optional
// decimal mark (at least one digit), an optional exponent ("e" or "E", a sign, digits). Blanks
// are not skipped. Sets value and used (the characters that form the number; an exponent without
// digits is not part of it) and returns true; false, and both untouched, when the text does not
// begin with such a number ("inf", "nan" and hexadecimal included) or the number is beyond the
// range of a double.
bool readLeading (std::string_view text, double& value, size_t& used, DecimalMark mark = DecimalMark::point);

// The whole text is one such number, blanks (spaces, tabs, line ends) around it allowed. False,
// and value untouched, otherwise.
bool readWhole (std::string_view text, double& value, DecimalMark mark = DecimalMark::point);

// The whole text is one decimal integer (an optional sign and digits), blanks around it allowed,
// within the range of a long long. False, and value untouched, otherwise.
bool readWhole (std::string_view text, long long& value);

} // namespace QXNumbers
