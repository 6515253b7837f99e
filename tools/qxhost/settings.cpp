#include "settings.h"

#include "qxnumbers.h"

#include <algorithm>
#include <cmath>

namespace QXHost {

namespace {

std::string trimmed (const std::string& text)
{
	const auto first = text.find_first_not_of (" \t");
	if (first == std::string::npos)
		return {};
	return text.substr (first, text.find_last_not_of (" \t") - first + 1);
}

// A number with a decimal point, in any locale.
bool parseNumber (const std::string& text, double& number)
{
	size_t used = 0;
	return QXNumbers::readLeading (text, number, used) && used == text.size ();
}

bool endsWithDb (const std::string& text)
{
	// Not tolower, which follows the locale.
	return text.size () >= 2 && (text[text.size () - 2] == 'd' || text[text.size () - 2] == 'D') &&
	       (text.back () == 'b' || text.back () == 'B');
}

bool toNormalized (const std::string& what, const std::string& given, ParamID id, const PluginInstance& plugin,
                   ParamValue& normalised, std::string& error)
{
	const std::string text = trimmed (given);
	if (endsWithDb (text))
	{
		double db = 0;
		if (!parseNumber (trimmed (text.substr (0, text.size () - 2)), db))
		{
			error = what + ": '" + given + "' is not a number of decibels";
			return false;
		}
		auto* controller = plugin.controller ();
		const double low = controller->normalizedParamToPlain (id, 0.);
		const double high = controller->normalizedParamToPlain (id, 1.);
		if (db < std::min (low, high) || db > std::max (low, high))
		{
			error = what + ": " + trimmed (text.substr (0, text.size () - 2)) + " dB is outside " +
			        std::to_string (static_cast<int> (std::min (low, high))) + " to " +
			        std::to_string (static_cast<int> (std::max (low, high))) + " dB";
			return false;
		}
		normalised = controller->plainParamToNormalized (id, db);
		return true;
	}
	if (!parseNumber (text, normalised) || normalised < 0. || normalised > 1.)
	{
		error = what + ": '" + given + "' is neither a value in dB (e.g. +6dB) nor a normalised value 0..1";
		return false;
	}
	return true;
}

} // namespace

bool readSettings (const Arguments& args, const PluginInstance& plugin, std::vector<ParameterSetting>& settings,
                   std::string& error)
{
	for (const std::string& band : args.all ("band"))
	{
		const auto equals = band.find ('=');
		double number = 0;
		if (equals == std::string::npos || !parseNumber (trimmed (band.substr (0, equals)), number) ||
		    number != std::floor (number) || number < kFirstBandId || number > kLastBandId)
		{
			error = "--band '" + band + "': expected N=VALUE with a band number N from 1 (20 Hz) to 31 (20 kHz)";
			return false;
		}
		const auto id = static_cast<ParamID> (number);
		ParamValue value = 0;
		if (!toNormalized ("--band " + std::to_string (id), band.substr (equals + 1), id, plugin, value, error))
			return false;
		settings.push_back ({id, value});
	}
	if (auto level = args.value ("level"))
	{
		ParamValue value = 0;
		if (!toNormalized ("--level", *level, kLevelId, plugin, value, error))
			return false;
		settings.push_back ({kLevelId, value});
	}
	if (args.has ("bypass"))
		settings.push_back ({kBypassId, 1.});
	return true;
}

} // namespace QXHost
