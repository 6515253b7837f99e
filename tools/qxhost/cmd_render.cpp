// qxhost render: runs a stereo WAV file through the plug-in, block by block, as a host's offline
// bounce does, with the equaliser settings given on the command line.
#include "arguments.h"
#include "bundlelocation.h"
#include "commands.h"
#include "plugininstance.h"
#include "presetoption.h"
#include "qxnumbers.h"
#include "settings.h"
#include "soundfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace QXHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

struct RenderOptions
{
	std::string input, output;
	int32 sampleSize {kSample32};
	int32 block {512};
	int outputSubtype {0};
};

bool parseOptions (const Arguments& args, RenderOptions& options, std::string& error)
{
	if (!args.error ().empty ())
	{
		error = args.error ();
		return false;
	}
	if (args.positional ().size () != 2)
	{
		error = "expected an input and an output file";
		return false;
	}
	options.input = args.positional ()[0];
	options.output = args.positional ()[1];

	const std::string precision = args.value ("precision").value_or ("32");
	if (precision != "32" && precision != "64")
	{
		error = "--precision must be 32 or 64, not '" + precision + "'";
		return false;
	}
	options.sampleSize = precision == "64" ? kSample64 : kSample32;

	if (auto block = args.value ("block"))
	{
		long long value = 0;
		if (!QXNumbers::readWhole (*block, value) || value < 1 || value > 65536)
		{
			error = "--block must be a number of samples from 1 to 65536, not '" + *block + "'";
			return false;
		}
		options.block = static_cast<int32> (value);
	}

	const std::string format = args.value ("format").value_or (options.sampleSize == kSample64 ? "double" : "float");
	const std::pair<const char*, int> formats[] = {{"float", SF_FORMAT_FLOAT},
	                                               {"double", SF_FORMAT_DOUBLE},
	                                               {"pcm16", SF_FORMAT_PCM_16},
	                                               {"pcm24", SF_FORMAT_PCM_24}};
	for (const auto& [name, subtype] : formats)
		if (format == name)
			options.outputSubtype = subtype;
	if (!options.outputSubtype)
	{
		error = "--format must be float, double, pcm16 or pcm24, not '" + format + "'";
		return false;
	}
	return true;
}

// The same file under any name: another path, a symbolic or a hard link.
bool sameFile (const std::string& a, const std::string& b)
{
	struct stat sa
	{};
	struct stat sb
	{};
	return ::stat (a.c_str (), &sa) == 0 && ::stat (b.c_str (), &sb) == 0 && sa.st_dev == sb.st_dev &&
	       sa.st_ino == sb.st_ino;
}

// Applies the settings before the first sample: a call without samples carries them, then a
// restart brings filters and output level to them at once, as after loading a project.
void applySettings (PluginInstance& plugin, const std::vector<ParameterSetting>& settings)
{
	if (settings.empty ())
		return;
	ParameterChanges changes;
	for (const ParameterSetting& setting : settings)
		changes.add (setting.id, 0, setting.normalised);
	float silence[2][1] {};
	float* channels[2] = {silence[0], silence[1]};
	plugin.process (channels, channels, 0, &changes);
	plugin.stop ();
	plugin.start ();
}

class Progress
{
public:
	Progress (long long frames, int sampleRate)
	: total (frames), shown (frames > 10LL * sampleRate && ::isatty (STDERR_FILENO))
	{}
	void update (long long done)
	{
		if (!shown)
			return;
		const int percent = static_cast<int> (done * 100 / total);
		if (percent != last)
			std::fprintf (stderr, "\rrendering %3d%%", last = percent);
	}
	~Progress ()
	{
		if (shown)
			std::fprintf (stderr, "\n");
	}

private:
	long long total;
	bool shown;
	int last {-1};
};

// The frames written; fewer than read when a write fell short.
template <typename Sample>
long long renderFrames (PluginInstance& plugin, SoundFile& in, SoundFile& out, int32 block, bool& complete)
{
	std::vector<Sample> interleaved (static_cast<size_t> (block) * 2);
	std::vector<Sample> planar (static_cast<size_t> (block) * 4);
	Sample* inputs[2] = {planar.data (), planar.data () + block};
	Sample* outputs[2] = {planar.data () + 2 * block, planar.data () + 3 * block};
	Progress progress (in.frames (), in.sampleRate ());
	long long done = 0;
	for (;;)
	{
		const long long got = in.read (interleaved.data (), block);
		if (got <= 0)
			break;
		for (long long n = 0; n < got; ++n)
		{
			inputs[0][n] = interleaved[2 * n];
			inputs[1][n] = interleaved[2 * n + 1];
		}
		plugin.process (inputs, outputs, static_cast<int32> (got));
		for (long long n = 0; n < got; ++n)
		{
			interleaved[2 * n] = outputs[0][n];
			interleaved[2 * n + 1] = outputs[1][n];
		}
		const long long written = out.write (interleaved.data (), got);
		done += written > 0 ? written : 0;
		if (written != got)
		{
			complete = false;
			return done;
		}
		progress.update (done);
	}
	complete = true;
	return done;
}

int runRender (const std::vector<std::string>& argv)
{
	Arguments args (argv, {"bundle", "preset", "band", "level", "precision", "block", "format"}, {"bypass"});
	RenderOptions options;
	std::string error;
	if (!parseOptions (args, options, error))
	{
		std::cerr << "qxhost render: " << error << "\nusage: qxhost render " << renderCommand.usage << "\n";
		return kExitUsage;
	}
	if (sameFile (options.input, options.output))
	{
		std::cerr << "qxhost render: the output would overwrite the input\n";
		return kExitUsage;
	}

	auto in = SoundFile::openRead (options.input, error);
	if (!in)
	{
		std::cerr << "qxhost render: " << error << "\n";
		return kExitFile;
	}
	if (in->channels () != 2)
	{
		std::cerr << "qxhost render: '" << options.input << "' has " << in->channels ()
		          << (in->channels () == 1 ? " channel" : " channels") << "; only stereo files can be rendered\n";
		return kExitFile;
	}

	auto module = loadBundle (args.value ("bundle"));
	if (!module)
		return kExitBundle;
	auto plugin = PluginInstance::create (module, error);
	if (!plugin)
	{
		std::cerr << "qxhost render: " << error << "\n";
		return kExitFailure;
	}
	bool presetFileProblem = false;
	if (!applyPresetOption (args, *plugin, error, presetFileProblem))
	{
		std::cerr << "qxhost render: " << error << "\n";
		return presetFileProblem ? kExitFile : kExitFailure;
	}
	std::vector<ParameterSetting> settings;
	if (!readSettings (args, *plugin, settings, error))
	{
		std::cerr << "qxhost render: " << error << "\n";
		return kExitUsage;
	}
	if (!plugin->setup (in->sampleRate (), options.block, options.sampleSize, error, kOffline))
	{
		std::cerr << "qxhost render: " << error << "\n";
		return kExitFailure;
	}

	auto out = SoundFile::openWrite (options.output, in->sampleRate (), 2, options.outputSubtype, error);
	if (!out)
	{
		std::cerr << "qxhost render: " << error << "\n";
		return kExitFile;
	}

	plugin->start ();
	applySettings (*plugin, settings);
	bool complete = false;
	const long long frames = options.sampleSize == kSample64
	                             ? renderFrames<double> (*plugin, *in, *out, options.block, complete)
	                             : renderFrames<float> (*plugin, *in, *out, options.block, complete);
	plugin->stop ();
	if (!complete)
	{
		std::cerr << "qxhost render: writing '" << options.output << "' failed after " << frames
		          << " frames: " << out->lastError () << "\n";
		return kExitFailure; // the partial file goes with out
	}
	if (!out->finish (error))
	{
		std::cerr << "qxhost render: " << error << "\n";
		return kExitFailure;
	}

	for (const ParameterSetting& setting : settings)
		for (const ParameterDescription& p : plugin->parameters ())
			if (p.id == setting.id)
				std::cout << "  " << p.title << " " << plugin->displayText (p.id, setting.normalised)
				          << (p.units.empty () ? "" : " ") << p.units << "\n";
	std::cout << "rendered " << frames << " frames at " << in->sampleRate () << " Hz ("
	          << (options.sampleSize == kSample64 ? 64 : 32) << "-bit, blocks of " << options.block << ") into "
	          << options.output << "\n";
	return kExitOk;
}

} // namespace

const Command renderCommand {
    "render",
    "IN.wav OUT.wav [--preset FILE.vstpreset] [--band N=VALUE]... [--level VALUE] [--bypass]\n"
    "         [--precision 32|64] [--block SAMPLES] [--format float|double|pcm16|pcm24] [--bundle BUNDLE]",
    "equalises a stereo WAV file; VALUE in dB (+6dB) or normalised (0.25); band N from 1 (20 Hz) to 31 (20 kHz)",
    runRender};

} // namespace QXHost
