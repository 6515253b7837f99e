// The command line of one subcommand: positional arguments and "--name value", "--name=value" or
// bare "--flag" options, in any order. Options may repeat (e.g. several --band).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace QXHost {

class Arguments
{
public:
	// valueOptions take a value; flagOptions take none. Anything else starting with "--" is an
	// error, reported through error().
	Arguments (const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
	           const std::set<std::string>& flagOptions);

	const std::string& error () const { return problem; }
	const std::vector<std::string>& positional () const { return positionals; }
	bool has (const std::string& name) const { return values.count (name) != 0; }
	// The last value given for the option.
	std::optional<std::string> value (const std::string& name) const;
	// Every value given for the option, in order.
	std::vector<std::string> all (const std::string& name) const;

private:
	std::string problem;
	std::vector<std::string> positionals;
	std::multimap<std::string, std::string> values;
};

} // namespace QXHost
