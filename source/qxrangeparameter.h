// A continuous parameter with a linear plain range whose display text is always a decimal number
// at the parameter's precision, with values very close to zero shown as zero. A typed text is read
// by the plug-in's own number scanner, the same on every platform.
#pragma once

#include "public.sdk/source/vst/vstparameters.h"

namespace Steinberg {
namespace Vst {

class QXRangeParameter : public RangeParameter
{
public:
	QXRangeParameter (const TChar* title, ParamID id, const TChar* units, ParamValue plainMin,
	                  ParamValue plainMax, ParamValue defaultValuePlain, int32 flags);
	~QXRangeParameter () override;

	void toString (ParamValue normalized, String128 string) const SMTG_OVERRIDE;
	// The number at the start of the text (QXNumberText::scan), clamped to the plain range and
	// normalised; false for a text that does not begin with a number.
	bool fromString (const TChar* string, ParamValue& normalized) const SMTG_OVERRIDE;

	// Magnitudes below this print as zero, whatever the precision.
	static constexpr ParamValue kZeroSnap = 0.00005;
};

} // namespace Vst
} // namespace Steinberg
