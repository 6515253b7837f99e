// A continuous parameter with a linear plain range whose display text is always a decimal number
// at the parameter's precision, with values very close to zero shown as zero.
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

	// Magnitudes below this print as zero, whatever the precision.
	static constexpr ParamValue kZeroSnap = 0.00005;
};

} // namespace Vst
} // namespace Steinberg
