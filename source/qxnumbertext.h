// Reading a number that a user typed, the same way on every platform and in every locale (the
// SDK's own scanner takes any text for a number on Windows, and reads by the process's locale).
#pragma once

#include "pluginterfaces/base/ftypes.h"

namespace Steinberg {
namespace Vst {
namespace QXNumberText {

// Reads a decimal number from the start of the text: spaces and tabs, an optional sign, digits
// with an optional decimal point or comma (at least one digit), an optional exponent. What follows
// the number (a unit, say) is ignored. False, and value untouched, when the text does not begin
// with such a number ("inf" and "nan" included) or the number is beyond the range of a double.
bool scan (const char16* text, double& value);

} // namespace QXNumberText
} // namespace Vst
} // namespace Steinberg
