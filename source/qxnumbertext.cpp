#include "source/qxnumbertext.h"

#include "qxnumbers.h"

#include <string>

namespace Steinberg {
namespace Vst {
namespace QXNumberText {

bool scan (const char16* text, double& value)
{
	if (!text)
		return false;
	while (*text == u' ' || *text == u'\t')
		++text;
	// A number is ASCII: the text up to its first other character is enough.
	std::string ascii;
	for (; *text > 0 && *text < 0x80; ++text)
		ascii += static_cast<char> (*text);
	size_t used = 0;
	return QXNumbers::readLeading (ascii, value, used, QXNumbers::DecimalMark::pointOrComma);
}

} // namespace QXNumberText
} // namespace Vst
} // namespace Steinberg
