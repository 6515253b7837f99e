// The equaliser settings given on the command line (--band N=V, --level V, --bypass), turned into
// normalised parameter values. A value is decibels when it ends in "dB" ("+6dB", "-3 dB"),
// converted and range-checked through the plug-in's own controller, else a normalised value 0..1.
#pragma once

#include "arguments.h"
#include "plugininstance.h"

#include <string>
#include <vector>

namespace QXHost {

struct ParameterSetting
{
	ParamID id;
	ParamValue normalised;
};

constexpr ParamID kLevelId = 0;
constexpr ParamID kFirstBandId = 1;
constexpr ParamID kLastBandId = 31;
constexpr ParamID kBypassId = 32;

// False with the reason in error for a malformed or out-of-range setting.
bool readSettings (const Arguments& args, const PluginInstance& plugin, std::vector<ParameterSetting>& settings,
                   std::string& error);

} // namespace QXHost
