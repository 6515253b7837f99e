// qxhost tone: writes a test signal (stereo unless asked otherwise), so that a render can be tried without any audio at
// hand: a logarithmic sine sweep from 20 Hz to 20 kHz, or white noise.
#include "arguments.h"
#include "commands.h"
#include "soundfile.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <vector>

namespace QXHost {

namespace {

bool readPositive (const Arguments& args, const char* name, double fallback, double& value)
{
	const auto text = args.value (name);
	if (!text)
	{
		value = fallback;
		return true;
	}
	char* end = nullptr;
	value = std::strtod (text->c_str (), &end);
	return !text->empty () && !*end && value > 0 && std::isfinite (value);
}

int runTone (const std::vector<std::string>& argv)
{
	Arguments args (argv, {"seconds", "rate", "kind", "channels"}, {});
	double seconds = 0, rate = 0, channelCount = 0;
	const std::string kind = args.value ("kind").value_or ("sweep");
	if (!args.error ().empty () || args.positional ().size () != 1 || !readPositive (args, "seconds", 5., seconds) ||
	    !readPositive (args, "rate", 48000., rate) || !readPositive (args, "channels", 2., channelCount) ||
	    channelCount > 8 || channelCount != std::floor (channelCount) || rate > 768000 || seconds > 3600 ||
	    (kind != "sweep" && kind != "noise"))
	{
		std::cerr << "qxhost tone: bad arguments\nusage: qxhost tone " << toneCommand.usage << "\n";
		return kExitUsage;
	}
	std::string error;
	const int channels = static_cast<int> (channelCount);
	auto out =
	    SoundFile::openWrite (args.positional ().front (), static_cast<int> (rate), channels, SF_FORMAT_FLOAT, error);
	if (!out)
	{
		std::cerr << "qxhost tone: " << error << "\n";
		return kExitFile;
	}

	const auto frames = static_cast<long long> (seconds * rate);
	const double amplitude = 0.25; // -12 dBFS, headroom for boosts
	const double low = 20., high = 20000., ratio = std::log (high / low);
	std::mt19937 random (1);
	std::uniform_real_distribution<float> noise (-1.f, 1.f);
	std::vector<float> samples (static_cast<size_t> (frames * channels));
	for (long long n = 0; n < frames; ++n)
	{
		const double t = n / rate;
		const double phase = 2. * M_PI * low * seconds / ratio * (std::exp (t / seconds * ratio) - 1.);
		const auto sweep = static_cast<float> (amplitude * std::sin (phase));
		for (int c = 0; c < channels; ++c)
			samples[static_cast<size_t> (n * channels + c)] =
			    kind == "sweep" ? sweep : static_cast<float> (amplitude) * noise (random);
	}
	if (out->write (samples.data (), frames) != frames)
	{
		std::cerr << "qxhost tone: writing failed: " << out->lastError () << "\n";
		return kExitFailure;
	}
	std::cout << "wrote " << seconds << " s of " << kind << " at " << rate << " Hz into " << args.positional ().front ()
	          << "\n";
	return kExitOk;
}

} // namespace

const Command toneCommand {"tone", "OUT.wav [--kind sweep|noise] [--seconds S] [--rate HZ] [--channels N]",
                           "writes a test signal (stereo, a 20 Hz to 20 kHz sweep by default)", runTone};

} // namespace QXHost
