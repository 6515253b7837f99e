#include "source/qxnumbertext.h"

#include <charconv>

namespace Steinberg {
namespace Vst {
namespace QXNumberText {

namespace {

bool isDigit (char16 c)
{
	return c >= u'0' && c <= u'9';
}

bool isSign (char16 c)
{
	return c == u'-' || c == u'+';
}

int skipDigits (const char16* text, int at)
{
	while (isDigit (text[at]))
		++at;
	return at;
}

} // namespace

bool scan (const char16* text, double& value)
{
	if (!text)
		return false;
	int start = 0;
	while (text[start] == u' ' || text[start] == u'\t')
		++start;

	// Where the number ends: sign, digits, fraction, exponent.
	int end = start + (isSign (text[start]) ? 1 : 0);
	const int mantissa = end;
	end = skipDigits (text, end);
	if (text[end] == u'.')
		end = skipDigits (text, end + 1);
	const int mantissaLength = end - mantissa;
	if (mantissaLength == 0 || (mantissaLength == 1 && text[mantissa] == u'.'))
		return false;
	if (text[end] == u'e' || text[end] == u'E')
	{
		const int exponent = end + 1 + (isSign (text[end + 1]) ? 1 : 0);
		if (isDigit (text[exponent]))
			end = skipDigits (text, exponent);
	}

	// The number in ASCII, without a leading '+', which from_chars does not take.
	constexpr int kCapacity = 128;
	if (text[start] == u'+')
		++start;
	if (end - start > kCapacity)
		return false;
	char number[kCapacity];
	for (int i = start; i < end; ++i)
		number[i - start] = static_cast<char> (text[i]);
	const int length = end - start;

	double read = 0.;
	const auto result = std::from_chars (number, number + length, read);
	if (result.ec != std::errc () || result.ptr != number + length)
		return false;
	value = read;
	return true;
}

} // namespace QXNumberText
} // namespace Vst
} // namespace Steinberg
