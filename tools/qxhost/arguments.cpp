#include "arguments.h"

namespace QXHost {

Arguments::Arguments (const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                      const std::set<std::string>& flagOptions)
{
	for (size_t i = 0; i < args.size (); ++i)
	{
		const std::string& arg = args[i];
		if (arg.size () < 3 || arg.compare (0, 2, "--") != 0)
		{
			positionals.push_back (arg);
			continue;
		}
		const auto equals = arg.find ('=');
		const std::string name = arg.substr (2, equals == std::string::npos ? std::string::npos : equals - 2);
		if (flagOptions.count (name))
		{
			if (equals != std::string::npos)
				problem = "option --" + name + " takes no value";
			values.emplace (name, "");
		}
		else if (valueOptions.count (name))
		{
			if (equals != std::string::npos)
				values.emplace (name, arg.substr (equals + 1));
			else if (i + 1 < args.size ())
				values.emplace (name, args[++i]);
			else
				problem = "option --" + name + " needs a value";
		}
		else
			problem = "unknown option --" + name;
		if (!problem.empty ())
			return;
	}
}

std::optional<std::string> Arguments::value (const std::string& name) const
{
	auto range = values.equal_range (name);
	if (range.first == range.second)
		return std::nullopt;
	return std::prev (range.second)->second;
}

std::vector<std::string> Arguments::all (const std::string& name) const
{
	std::vector<std::string> list;
	for (auto range = values.equal_range (name); range.first != range.second; ++range.first)
		list.push_back (range.first->second);
	return list;
}

} // namespace QXHost
