// qxhost info: what a host's plug-in scanner reads from the bundle: factory, classes, buses and
// the parameters with their display texts at their defaults.
#include "arguments.h"
#include "bundlelocation.h"
#include "commands.h"
#include "plugininstance.h"
#include "utf16.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdio>
#include <cstring>
#include <iostream>

namespace QXHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

std::string hexWord (uint32 word)
{
	char text[9];
	std::snprintf (text, sizeof text, "%08X", word);
	return text;
}

std::string classId (const TUID cid)
{
	const FUID id = FUID::fromTUID (cid);
	return hexWord (id.getLong1 ()) + " " + hexWord (id.getLong2 ()) + " " + hexWord (id.getLong3 ()) + " " +
	       hexWord (id.getLong4 ());
}

std::string quoted (const char* text)
{
	return std::string ("\"") + text + "\"";
}

// One "label value" line, values aligned.
void line (const char* indent, const char* label, const std::string& value)
{
	std::printf ("%s%-*s %s\n", indent, 16 - static_cast<int> (std::strlen (indent)), label, value.c_str ());
}

void printFactory (const HostModule& module)
{
	const PFactoryInfo& info = module.factoryInfo ();
	line ("", "library", module.libraryPath ());
	line ("", "vendor", quoted (info.vendor));
	line ("", "url", quoted (info.url));
	line ("", "e-mail", quoted (info.email));
	line ("", "flags", std::to_string (info.flags) + (info.flags & PFactoryInfo::kUnicode ? " (unicode)" : ""));
	int index = 0;
	for (const PClassInfo2& entry : module.classes ())
	{
		std::printf ("\nclass %d\n", index++);
		line ("  ", "name", quoted (entry.name));
		line ("  ", "id", classId (entry.cid));
		line ("  ", "category", quoted (entry.category));
		line ("  ", "subcategories", quoted (entry.subCategories));
		line ("  ", "class flags", std::to_string (entry.classFlags));
		line ("  ", "cardinality",
		      std::to_string (entry.cardinality) +
		          (entry.cardinality == PClassInfo::kManyInstances ? " (many instances)" : ""));
		line ("  ", "vendor", quoted (entry.vendor));
		line ("  ", "version", quoted (entry.version));
		line ("  ", "sdk version", quoted (entry.sdkVersion));
	}
}

void printBuses (const PluginInstance& plugin)
{
	std::printf ("\nprocessor\n");
	for (BusDirection dir : {kInput, kOutput})
	{
		const int32 count = plugin.component ()->getBusCount (kAudio, dir);
		for (int32 i = 0; i < count; ++i)
		{
			BusInfo bus {};
			if (plugin.component ()->getBusInfo (kAudio, dir, i, bus) != kResultOk)
				continue;
			line ("  ", dir == kInput ? "input bus" : "output bus",
			      std::to_string (i) + " " + quoted (toUtf8 (bus.name).c_str ()) + ", " +
			          std::to_string (bus.channelCount) + " channels, " + (bus.busType == kMain ? "main" : "aux"));
		}
	}
	auto* processor = plugin.processor ();
	line ("  ", "sample sizes",
	      std::string (processor->canProcessSampleSize (kSample32) == kResultTrue ? "32-bit " : "") +
	          (processor->canProcessSampleSize (kSample64) == kResultTrue ? "64-bit" : ""));
	line ("  ", "latency", std::to_string (processor->getLatencySamples ()) + " samples");
	line ("  ", "tail", std::to_string (processor->getTailSamples ()) + " samples");
}

void printParameters (const PluginInstance& plugin)
{
	const auto parameters = plugin.parameters ();
	std::printf ("\nparameters (%zu)\n", parameters.size ());
	std::printf ("  %4s  %-12s %10s  %-5s %5s  %s\n", "id", "title", "default", "units", "steps", "flags");
	for (const ParameterDescription& p : parameters)
	{
		const std::string text = plugin.displayText (p.id, p.defaultNormalised);
		std::printf ("  %4u  %-12s %10s  %-5s %5d  %s%s\n", p.id, p.title.c_str (), text.c_str (), p.units.c_str (),
		             p.stepCount, p.flags & ParameterInfo::kCanAutomate ? "automatable" : "",
		             p.flags & ParameterInfo::kIsBypass ? ", bypass" : "");
	}
}

int runInfo (const std::vector<std::string>& argv)
{
	Arguments args (argv, {"bundle"}, {});
	if (!args.error ().empty () || args.positional ().size () > 1)
	{
		std::cerr << "qxhost info: " << (args.error ().empty () ? "too many arguments" : args.error ())
		          << "\nusage: qxhost info " << infoCommand.usage << "\n";
		return kExitUsage;
	}
	auto bundle = args.value ("bundle");
	if (!args.positional ().empty ())
		bundle = args.positional ().front ();
	auto module = loadBundle (bundle);
	if (!module)
		return kExitBundle;

	printFactory (*module);
	std::string error;
	auto plugin = PluginInstance::create (module, error);
	if (!plugin)
	{
		std::cerr << "qxhost info: " << error << "\n";
		return kExitFailure;
	}
	printBuses (*plugin);
	printParameters (*plugin);
	return kExitOk;
}

} // namespace

const Command infoCommand {"info", "[BUNDLE | --bundle BUNDLE]",
                           "factory, classes, buses and parameters of a VST 3 bundle", runInfo};

} // namespace QXHost
