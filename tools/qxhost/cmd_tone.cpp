// qxhost tone: writes a test signal (stereo unless asked otherwise), so that a render can be tried without any audio at
// hand: a logarithmic sine sweep from 20 Hz to 20 kHz, or white noise.
#include "arguments.h"
#include "commands.h"
#include "qxnumbers.h"
#include "soundfile.h"

#include <algorithm>
#include <cmath>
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
	size_t used = 0;
	return QXNumbers::readLeading (*text, value, used) && used == text->size () && value > 0;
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

	// Written as it is generated, a block at a time: an hour at the highest rate is gigabytes.
	const auto frames = static_cast<long long> (seconds * rate);
	const double amplitude = 0.25; // -12 dBFS, headroom for boosts
	const double low = 20., high = 20000., ratio = std::log (high / low);
	std::mt19937 random (1);
	std::uniform_real_distribution<float> noise (-1.f, 1.f);
	constexpr long long kBlockFrames = 4096;
	std::vector<float> samples (static_cast<size_t> (kBlockFrames * channels));
	for (long long start = 0; start < frames; start += kBlockFrames)
	{
		const long long count = std::min (kBlockFrames, frames - start);
		for (long long i = 0; i < count; ++i)
		{
			const double t = static_cast<double> (start + i) / rate;
			const double phase = 2. * M_PI * low * seconds / ratio * (std::exp (t / seconds * ratio) - 1.);
			const auto sweep = static_cast<float> (amplitude * std::sin (phase));
			for (int c = 0; c < channels; ++c)
				samples[static_cast<size_t> (i * channels + c)] =
				    kind == "sweep" ? sweep : static_cast<float> (amplitude) * noise (random);
		}
		const long long written = out->write (samples.data (), count);
		if (written != count)
		{
			std::cerr << "qxhost tone: writing '" << args.positional ().front () << "' failed after "
			          << start + std::max (written, 0LL) << " frames: " << out->lastError () << "\n";
			return kExitFailure; // the partial file goes with out
		}
	}
	if (!out->finish (error))
	{
		std::cerr << "qxhost tone: " << error << "\n";
		return kExitFailure;
	}
	std::cout << "wrote " << QXNumbers::general (seconds) << " s of " << kind << " at " << QXNumbers::general (rate)
	          << " Hz into " << args.positional ().front () << "\n";
	return kExitOk;
}

} // namespace

const Command toneCommand {"tone", "OUT.wav [--kind sweep|noise] [--seconds S] [--rate HZ] [--channels N]",
                           "writes a test signal (stereo, a 20 Hz to 20 kHz sweep by default)", runTone};

} // namespace QXHost
