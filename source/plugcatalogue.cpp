#include "source/plugcatalogue.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <array>

namespace Steinberg {
namespace Vst {
namespace Catalogue {

const char* const kBandTitles[QXBands::kNumBands] = {
    "20Hz",    "25Hz",  "31.5Hz", "40Hz",   "50Hz",  "63Hz",  "80Hz",    "100Hz",   "125Hz",  "160Hz", "200Hz",
    "250Hz",   "315Hz", "400Hz",  "500Hz",  "630Hz", "800Hz", "1kHz",    "1.25kHz", "1.6kHz", "2kHz",  "2.5kHz",
    "3.15kHz", "4kHz",  "5kHz",   "6.3kHz", "8kHz",  "10kHz", "12.5kHz", "16kHz",   "20kHz"};

namespace {

constexpr int32 kAutomate = ParameterInfo::kCanAutomate;

std::array<Entry, kNumParameters> buildTable ()
{
	std::array<Entry, kNumParameters> table {};
	table[kLevelId] = {
	    kLevelId, "Level",   "dB", Kind::range, QXBands::kLevelMinDb, QXBands::kLevelMaxDb, 0., QXBands::kLevelDefault,
	    0,        kAutomate, 2};
	for (ParamID id = kFirstBandId; id <= kLastBandId; ++id)
		table[id] = {id,
		             kBandTitles[id - kFirstBandId],
		             "dB",
		             Kind::range,
		             QXBands::kBandMinDb,
		             QXBands::kBandMaxDb,
		             0.,
		             QXBands::kBandDefault,
		             0,
		             kAutomate,
		             2};
	table[kBypassId] = {kBypassId, "Bypass", "", Kind::toggle, 0., 1., 0., 0., 1, kAutomate | ParameterInfo::kIsBypass,
	                    0};
	return table;
}

const std::array<Entry, kNumParameters> kTable = buildTable ();

} // namespace

const Entry* find (ParamID id)
{
	return id < static_cast<ParamID> (kNumParameters) ? &kTable[id] : nullptr;
}

double toPlain (ParamID id, double normalised)
{
	const Entry* entry = find (id);
	if (!entry)
		return 0.;
	return entry->plainMin + (entry->plainMax - entry->plainMin) * normalised;
}

double toNormalised (ParamID id, double plain)
{
	const Entry* entry = find (id);
	if (!entry)
		return 0.;
	return (plain - entry->plainMin) / (entry->plainMax - entry->plainMin);
}

} // namespace Catalogue
} // namespace Vst
} // namespace Steinberg
