// The bundle as Debian's LV2 tools see it: lv2info (lilv-utils) shows the ports as the catalogue
// describes the parameters, and lv2apply renders as the VST 3 module does through qxhost render:
// the 1 kHz band at +12 dB gives +12 dB at 1 kHz and 0 dB two octaves away, and every sample of a
// render equals the VST 3 module's of the same file and settings.
#include "lv2/common/qxlv2ports.h"
#include "source/engine/qxresponse.h"
#include "source/plugcatalogue.h"
#include "tests/support/shellrun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Steinberg::Vst;

using QXTest::ToolRun;

// A command through the shell, with LV2_PATH naming a folder of this build's bundle beside the
// system's other bundles (an installed qx Morvane left out), and, in a sanitizer build, the
// sanitizer's runtime preloaded for the plug-in.
ToolRun runTool (const std::string& command)
{
	static const std::filesystem::path path = [] {
		namespace fs = std::filesystem;
		const fs::path folder = fs::path (QX_TEST_WORK_DIR) / "lv2path";
		fs::remove_all (folder);
		fs::create_directories (folder);
		fs::create_directory_symlink (QX_TEST_LV2_BUNDLE, folder / "QX_Morvane.lv2");
		std::error_code error;
		for (const fs::directory_entry& bundle : fs::directory_iterator ("/usr/lib/lv2", error))
			if (bundle.path ().filename () != "QX_Morvane.lv2")
				fs::create_directory_symlink (bundle.path (), folder / bundle.path ().filename ());
		return folder;
	}();
	return QXTest::runShell ("LV2_PATH='" + path.string () + "' " + QX_TEST_LV2_HOST_ENV + " " + command);
}

std::string workFile (const std::string& name)
{
	std::filesystem::create_directories (QX_TEST_WORK_DIR);
	return (std::filesystem::path (QX_TEST_WORK_DIR) / name).string ();
}

struct Sound
{
	int rate {0};
	int channels {0};
	std::vector<float> samples; // interleaved
};

bool writeWav (const std::string& file, const Sound& sound)
{
	SF_INFO info {};
	info.samplerate = sound.rate;
	info.channels = sound.channels;
	info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
	SNDFILE* handle = sf_open (file.c_str (), SFM_WRITE, &info);
	if (!handle)
		return false;
	const sf_count_t frames = static_cast<sf_count_t> (sound.samples.size ()) / sound.channels;
	const bool written = sf_writef_float (handle, sound.samples.data (), frames) == frames;
	return sf_close (handle) == 0 && written;
}

Sound readWav (const std::string& file)
{
	SF_INFO info {};
	Sound sound;
	SNDFILE* handle = sf_open (file.c_str (), SFM_READ, &info);
	if (!handle)
		return sound;
	sound.rate = info.samplerate;
	sound.channels = info.channels;
	sound.samples.resize (static_cast<size_t> (info.frames * info.channels));
	sf_readf_float (handle, sound.samples.data (), info.frames);
	sf_close (handle);
	return sound;
}

const char* const kUri = QXLV2::kPluginUri;

// ---------------------------------------------------------------------------------------------------

TEST (LV2Info, ShowsThePortsAsTheCatalogueDescribesTheParameters)
{
	const ToolRun info = runTool (std::string ("lv2info ") + kUri);
	ASSERT_EQ (info.exitCode, 0) << info.output;
	EXPECT_NE (info.output.find ("\tName:              qx Morvane\n"), std::string::npos) << info.output;
	EXPECT_NE (info.output.find ("\tClass:             Equaliser Plugin\n"), std::string::npos);
	EXPECT_NE (info.output.find ("\tAuthor:            Tessaly\n"), std::string::npos);
	EXPECT_NE (info.output.find ("\tAuthor Homepage:   https://www.tessaly.com\n"), std::string::npos);
	EXPECT_NE (info.output.find ("\tHas latency:       no\n"), std::string::npos);
	EXPECT_NE (info.output.find ("http://lv2plug.in/ns/lv2core#hardRTCapable"), std::string::npos);

	// Each port's block of lines, by index.
	std::map<uint32_t, std::string> ports;
	std::istringstream lines (info.output);
	std::string line;
	int current = -1;
	while (std::getline (lines, line))
	{
		unsigned index = 0;
		if (std::sscanf (line.c_str (), "\tPort %u:", &index) == 1)
			current = static_cast<int> (index);
		else if (current >= 0)
			ports[static_cast<uint32_t> (current)] += line + "\n";
	}
	ASSERT_EQ (ports.size (), QXLV2::kNumPorts);

	auto expectLines = [&] (uint32_t index, const std::vector<std::string>& expected) {
		for (const std::string& text : expected)
			EXPECT_NE (ports[index].find (text + "\n"), std::string::npos)
			    << "port " << index << " lacks '" << text << "':\n"
			    << ports[index];
	};
	const std::string lv2 = "http://lv2plug.in/ns/lv2core#";
	const std::string pg = "http://lv2plug.in/ns/ext/port-groups#";
	const char* const audioNames[4] = {"Input left", "Input right", "Output left", "Output right"};
	for (uint32_t index = 0; index < 4; ++index)
		expectLines (index, {lv2 + "AudioPort", std::string ("\t\tSymbol:      ") + QXLV2::kPortSymbols[index],
		                     std::string ("\t\tName:        ") + audioNames[index],
		                     std::string ("\t\tGroup:       ") + (index < 2 ? QXLV2::kInGroupUri : QXLV2::kOutGroupUri),
		                     "\t\tDesignation: " + pg + (index % 2 == 0 ? "left" : "right")});
	for (ParamID id = 0; id < Catalogue::kBypassId; ++id)
	{
		const Catalogue::Entry& entry = *Catalogue::find (id);
		char range[128];
		std::snprintf (range, sizeof range, "\t\tMinimum:     %f\n\t\tMaximum:     %f\n\t\tDefault:     %f",
		               entry.plainMin, entry.plainMax, Catalogue::toPlain (id, entry.defaultNormalised));
		expectLines (QXLV2::controlPort (id),
		             {lv2 + "ControlPort",
		              std::string ("\t\tSymbol:      ") + QXLV2::kPortSymbols[QXLV2::controlPort (id)],
		              std::string ("\t\tName:        ") + entry.title, range});
	}
	expectLines (QXLV2::kEnabled, {"\t\tSymbol:      enabled", "\t\tDesignation: " + lv2 + "enabled",
	                               "\t\tMinimum:     0.000000\n\t\tMaximum:     1.000000\n\t\tDefault:     1.000000",
	                               "\t\tProperties:  " + lv2 + "toggled"});
	for (uint32_t index : {QXLV2::kSoundRequest, QXLV2::kSoundData})
		expectLines (index, {"http://lv2plug.in/ns/ext/atom#AtomPort",
		                     std::string ("\t\tSymbol:      ") + QXLV2::kPortSymbols[index],
		                     "\t\tProperties:  " + lv2 + "connectionOptional"});

	// lv2info does not show units: the plug-in's Turtle gives every dB port units:db.
	std::ifstream ttl (QX_TEST_LV2_BUNDLE "/qx_morvane.ttl");
	const std::string text ((std::istreambuf_iterator<char> (ttl)), std::istreambuf_iterator<char> ());
	size_t dbPorts = 0;
	for (size_t at = text.find ("units:unit units:db"); at != std::string::npos;
	     at = text.find ("units:unit units:db", at + 1))
		++dbPorts;
	EXPECT_EQ (dbPorts, 32u);
}

// The steady-state gain of the left channel at `hz`, in dB, fitted by least squares with the sine
// and cosine of that frequency over the last `measured` frames (the input a sine of `amplitude`).
double fittedGainDb (const Sound& output, double hz, double amplitude, size_t measured)
{
	constexpr double kPi = 3.14159265358979323846;
	const size_t frames = output.samples.size () / static_cast<size_t> (output.channels);
	const double step = 2. * kPi * hz / output.rate;
	double ss = 0., cc = 0., sc = 0., ys = 0., yc = 0.;
	for (size_t n = frames - measured; n < frames; ++n)
	{
		const double s = std::sin (step * static_cast<double> (n)), c = std::cos (step * static_cast<double> (n));
		const double y = output.samples[n * static_cast<size_t> (output.channels)];
		ss += s * s;
		cc += c * c;
		sc += s * c;
		ys += y * s;
		yc += y * c;
	}
	const double det = ss * cc - sc * sc;
	const double a = (ys * cc - yc * sc) / det;
	const double b = (yc * ss - ys * sc) / det;
	return 20. * std::log10 (std::sqrt (a * a + b * b) / amplitude);
}

// Measured against the response the engine's design has (what the editor draws): +12 dB at 1 kHz,
// and at 250 Hz and 4 kHz what is left of the band's skirt, about 0.2 dB.
TEST (LV2Apply, TheOneKilohertzBandAtPlus12dBGives12dBThereAnd0dBTwoOctavesAway)
{
	constexpr int kRate = 48000;
	constexpr double kAmplitude = 0.25;
	constexpr double kPi = 3.14159265358979323846;
	QXResponse design;
	design.setSampleRate (kRate);
	PlugSettings settings;
	settings.bands[17] = Catalogue::toNormalised (Catalogue::kFirstBandId + 17, 12.);
	design.update (settings);
	struct Case
	{
		double hz;
		double expectedDb;
		double toleranceDb;
	};
	for (const Case& c : {Case {1000., 12., 0.01}, Case {250., 0., 0.25}, Case {4000., 0., 0.25}})
	{
		Sound sine {kRate, 2, {}};
		for (int n = 0; n < kRate; ++n)
		{
			const float value = static_cast<float> (kAmplitude * std::sin (2. * kPi * c.hz * n / kRate));
			sine.samples.insert (sine.samples.end (), {value, value});
		}
		const std::string in = workFile ("sine.wav"), out = workFile ("sine-lv2.wav");
		ASSERT_TRUE (writeWav (in, sine));
		const ToolRun apply = runTool ("lv2apply -i '" + in + "' -o '" + out + "' -c band_1khz 12 " + kUri);
		ASSERT_EQ (apply.exitCode, 0) << apply.output;
		const Sound output = readWav (out);
		ASSERT_EQ (output.samples.size (), sine.samples.size ());
		const double measured = fittedGainDb (output, c.hz, kAmplitude, kRate / 4);
		EXPECT_NEAR (measured, c.expectedDb, c.toleranceDb) << c.hz << " Hz";
		EXPECT_NEAR (measured, design.gainDb (c.hz), 0.01) << c.hz << " Hz";
		std::printf ("%.0f Hz: %+.4f dB (the design: %+.4f dB)\n", c.hz, measured, design.gainDb (c.hz));
	}
}

TEST (LV2Apply, RendersEqualTheVst3ModulesSampleForSample)
{
	struct Case
	{
		const char* what;
		int rate;
		const char* qxhostSettings;
		const char* lv2applySettings;
	};
	const Case cases[] {
	    {"1 kHz +12 dB, 63 Hz -6 dB, level -3 dB", 48000, "--band 18=+12dB --band 6=-6dB --level -3dB",
	     "-c band_1khz 12 -c band_63hz -6 -c level -3"},
	    {"every band its own gain, level +12 dB, 44.1 kHz", 44100,
	     "--band 1=-12dB --band 2=+11dB --band 7=-7.5dB --band 13=+3.25dB --band 21=-9dB --band 24=+6dB "
	     "--band 28=-1.5dB --band 31=+12dB --level +12dB",
	     "-c band_20hz -12 -c band_25hz 11 -c band_80hz -7.5 -c band_315hz 3.25 -c band_2khz -9 -c band_4khz 6 "
	     "-c band_10khz -1.5 -c band_20khz 12 -c level 12"},
	    {"bypassed", 96000, "--band 18=+12dB --bypass", "-c band_1khz 12 -c enabled 0"},
	    {"out of range: the nearest ends", 48000, "--band 18=+12dB --level -36dB", "-c band_1khz 50 -c level -99"},
	};
	for (const Case& c : cases)
	{
		const std::string in = workFile ("noise.wav"), vst3 = workFile ("noise-vst3.wav"),
		                  lv2 = workFile ("noise-lv2.wav");
		const ToolRun tone = runTool (std::string (QX_TEST_QXHOST) + " tone '" + in +
		                              "' --kind noise --seconds 1 --rate " + std::to_string (c.rate));
		ASSERT_EQ (tone.exitCode, 0) << tone.output;
		const ToolRun render = runTool (std::string (QX_TEST_QXHOST) + " render '" + in + "' '" + vst3 +
		                                "' --bundle '" + QX_TEST_VST3_BUNDLE + "' " + c.qxhostSettings);
		ASSERT_EQ (render.exitCode, 0) << render.output;
		const ToolRun apply = runTool ("lv2apply -i '" + in + "' -o '" + lv2 + "' " + c.lv2applySettings + " " + kUri);
		ASSERT_EQ (apply.exitCode, 0) << apply.output;
		const Sound fromVst3 = readWav (vst3), fromLv2 = readWav (lv2), input = readWav (in);
		ASSERT_EQ (fromLv2.samples.size (), fromVst3.samples.size ()) << c.what;
		ASSERT_EQ (fromLv2.rate, c.rate);
		size_t differing = 0;
		for (size_t n = 0; n < fromLv2.samples.size (); ++n)
			differing += fromLv2.samples[n] != fromVst3.samples[n];
		EXPECT_EQ (differing, 0u) << c.what << ": of " << fromLv2.samples.size () << " samples";
		// Bypassed, the input comes out unchanged; otherwise it is equalised.
		EXPECT_EQ (fromLv2.samples == input.samples, std::string (c.what) == "bypassed") << c.what;
	}
}

} // namespace
