#include "source/qxrangeparameter.h"

#include "source/qxnumbertext.h"

#include "pluginterfaces/base/ustring.h"
#include "qxnumbers.h"

#include <algorithm>
#include <cmath>

namespace Steinberg {
namespace Vst {

QXRangeParameter::QXRangeParameter (const TChar* title, ParamID id, const TChar* units, ParamValue plainMin,
                                    ParamValue plainMax, ParamValue defaultValuePlain, int32 flags)
{
	minPlain = plainMin;
	maxPlain = plainMax;
	UString (info.title, str16BufferSize (String128)).assign (title);
	if (units)
		UString (info.units, str16BufferSize (String128)).assign (units);
	info.flags = flags;
	info.id = id;
	info.stepCount = 0;
	info.unitId = kRootUnitId;
	info.defaultNormalizedValue = valueNormalized = (defaultValuePlain - plainMin) / (plainMax - plainMin);
}

QXRangeParameter::~QXRangeParameter () = default;

void QXRangeParameter::toString (ParamValue normalised, String128 string) const
{
	// Shows what the parameter would hold: a value outside 0..1 clamped, one that is not a number
	// as the default.
	if (std::isnan (normalised))
		normalised = info.defaultNormalizedValue;
	ParamValue plain = toPlain (std::clamp (normalised, 0., 1.));
	if (std::fabs (plain) < kZeroSnap)
		plain = 0.;
	// With a decimal point, whatever the process's locale.
	const std::string text = QXNumbers::fixed (plain, precision);
	UString (string, str16BufferSize (String128)).fromAscii (text.c_str ());
}

bool QXRangeParameter::fromString (const TChar* string, ParamValue& normalised) const
{
	double plain = 0.;
	if (!QXNumberText::scan (string, plain))
		return false;
	normalised = toNormalized (std::clamp (plain, getMin (), getMax ()));
	return true;
}

} // namespace Vst
} // namespace Steinberg
