// The parameter catalogue shared by the processor and the controller: 33 parameters, IDs 0 to 32.
#pragma once

#include "source/engine/qxbands.h"

#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {
namespace Catalogue {

constexpr ParamID kLevelId = 0;
constexpr ParamID kFirstBandId = 1;
constexpr ParamID kLastBandId = 31;
constexpr ParamID kBypassId = 32;
constexpr int32 kNumParameters = 33;

enum class Kind
{
	range,  // a continuous parameter with a linear plain range, shown in dB
	toggle, // the SDK's two-state parameter
};

struct Entry
{
	ParamID id;
	const char* title;
	const char* units; // "" for none
	Kind kind;
	double plainMin;
	double plainMax;
	double defaultPlain;
	double defaultNormalised;
	int32 stepCount;
	int32 flags;     // ParameterInfo flags
	int32 precision; // digits after the decimal point in display texts (range parameters)
};

// Titles of the band parameters, in ID order (band index 0 is ID 1).
extern const char* const kBandTitles[QXBands::kNumBands];

// The description of parameter `id` (0 to 32); null for any other ID.
const Entry* find (ParamID id);

// Plain value (dB, or 0/1 for the bypass) from a normalised value, and back.
double toPlain (ParamID id, double normalised);
double toNormalised (ParamID id, double plain);

} // namespace Catalogue
} // namespace Vst
} // namespace Steinberg
