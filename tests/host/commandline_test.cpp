// qxhost as a user runs it: rendering a WAV file through the bundle, and the errors it reports.
#include "qxhostrun.h"
#include "wavsamples.h"
#include "tests/support/commalocale.h"
#include "tests/support/scalarreference.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

using QXTest::ScalarReference;

namespace {

using QXTest::qxhost;
using QXTest::ToolRun;

bool exists (const std::string& path)
{
	struct stat st
	{};
	return ::stat (path.c_str (), &st) == 0;
}

std::string readFile (const std::string& path)
{
	std::ifstream in (path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf ();
	return text.str ();
}

std::vector<std::string> filesIn (const std::string& dir)
{
	std::vector<std::string> names;
	if (DIR* listing = ::opendir (dir.c_str ()))
	{
		while (const dirent* entry = ::readdir (listing))
			if (std::strcmp (entry->d_name, ".") != 0 && std::strcmp (entry->d_name, "..") != 0)
				names.push_back (entry->d_name);
		::closedir (listing);
	}
	std::sort (names.begin (), names.end ());
	return names;
}

// Runs qxhost without a shell, its output discarded; the most memory it held at once in KiB, -1
// when it failed.
long peakMemoryKiB (const std::vector<std::string>& arguments)
{
	std::vector<std::string> words {QX_TEST_QXHOST};
	words.insert (words.end (), arguments.begin (), arguments.end ());
	std::vector<char*> argv;
	for (std::string& word : words)
		argv.push_back (word.data ());
	argv.push_back (nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init (&actions);
	posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	pid_t child = 0;
	const int spawned = ::posix_spawn (&child, QX_TEST_QXHOST, &actions, nullptr, argv.data (), environ);
	posix_spawn_file_actions_destroy (&actions);
	if (spawned != 0)
		return -1;
	int status = 0;
	struct rusage usage
	{};
	if (::wait4 (child, &status, 0, &usage) != child || !WIFEXITED (status) || WEXITSTATUS (status) != 0)
		return -1;
	return usage.ru_maxrss;
}

template <typename Sample>
std::vector<Sample> readFrames (const std::string& path, int& rate)
{
	SF_INFO info {};
	SNDFILE* file = sf_open (path.c_str (), SFM_READ, &info);
	EXPECT_NE (file, nullptr) << path;
	if (!file)
		return {};
	EXPECT_EQ (info.channels, 2);
	rate = info.samplerate;
	std::vector<Sample> frames (static_cast<size_t> (info.frames) * 2);
	if constexpr (sizeof (Sample) == 4)
		sf_readf_float (file, frames.data (), info.frames);
	else
		sf_readf_double (file, frames.data (), info.frames);
	sf_close (file);
	return frames;
}

class CommandLine : public ::testing::Test
{
protected:
	void SetUp () override
	{
		dir = std::string (QX_TEST_WORK_DIR) + "/" + ::testing::UnitTest::GetInstance ()->current_test_info ()->name ();
		std::string quoted = "'" + dir + "'";
		ASSERT_EQ (std::system (("rm -rf " + quoted + " && mkdir -p " + quoted).c_str ()), 0);
	}
	std::string path (const char* name) const { return dir + "/" + name; }
	std::string dir;
};

// The rendered file equals the scalar transcription with the same settings applied from the
// first sample, bit for bit, in both precisions.
template <typename Sample>
void renderEqualsReference (const std::string& dir, const char* precision)
{
	const std::string in = dir + "/noise.wav", out = dir + "/out.wav";
	ASSERT_EQ (qxhost ("tone '" + in + "' --kind noise --seconds 2.5 --rate 48000").exitCode, 0);
	const ToolRun run = qxhost ("render '" + in + "' '" + out +
	                            "' --band 18=+6dB --band 3=0.25 --band 31=-12dB --level -3dB --block 300 --precision " +
	                            precision + " --bundle '" QX_TEST_BUNDLE "'");
	ASSERT_EQ (run.exitCode, 0) << run.output;

	int rate = 0, outRate = 0;
	const auto input = readFrames<Sample> (in, rate);
	const auto output = readFrames<Sample> (out, outRate);
	ASSERT_EQ (outRate, rate);
	ASSERT_EQ (output.size (), input.size ());

	ScalarReference ref (rate);
	ref.settings.bands[17] = 0.75; // +6 dB
	ref.settings.bands[2] = 0.25;  // -6 dB
	ref.settings.bands[30] = 0.;   // -12 dB
	ref.settings.level = 0.6875;   // -3 dB
	ref.activate ();
	const size_t frames = input.size () / 2;
	std::vector<Sample> planar (frames * 4);
	for (size_t n = 0; n < frames; ++n)
	{
		planar[n] = input[2 * n];
		planar[frames + n] = input[2 * n + 1];
	}
	ref.process (&planar[0], &planar[frames], &planar[2 * frames], &planar[3 * frames], static_cast<int> (frames));
	size_t differing = 0;
	for (size_t n = 0; n < frames; ++n)
		differing += std::memcmp (&output[2 * n], &planar[2 * frames + n], sizeof (Sample)) != 0 ||
		             std::memcmp (&output[2 * n + 1], &planar[3 * frames + n], sizeof (Sample)) != 0;
	EXPECT_EQ (differing, 0u) << "frames that differ from the reference";
}

TEST_F (CommandLine, RenderEqualsTheScalarTranscription32)
{
	renderEqualsReference<float> (dir, "32");
}

TEST_F (CommandLine, RenderEqualsTheScalarTranscription64)
{
	renderEqualsReference<double> (dir, "64");
}

TEST_F (CommandLine, InfoListsTheFactoryClassesAndParameters)
{
	const ToolRun run = qxhost ("info '" QX_TEST_BUNDLE "'");
	ASSERT_EQ (run.exitCode, 0) << run.output;
	for (const char* expected : {"\"Tessaly\"", "\"qx Morvane\"", "\"qx Morvane Controller\"", "\"Fx|EQ\"",
	                             "7EFE7007 B1F54669 B790EADB 6D95B7FB", "FE268878 86F749F4 AF742169 8BE427BA",
	                             "parameters (33)", "31.5Hz", "20kHz", "Bypass"})
		EXPECT_NE (run.output.find (expected), std::string::npos) << expected << " missing in\n" << run.output;
}

TEST_F (CommandLine, ErrorsExitWithTheirCodeAndWriteNothing)
{
	ASSERT_EQ (qxhost ("tone '" + path ("stereo.wav") + "' --seconds 0.1").exitCode, 0);
	ASSERT_EQ (qxhost ("tone '" + path ("mono.wav") + "' --seconds 0.1 --channels 1").exitCode, 0);
	ASSERT_EQ (qxhost ("tone '" + path ("six.wav") + "' --seconds 0.1 --channels 6").exitCode, 0);
	const std::string stereo = "'" + path ("stereo.wav") + "' ";
	const std::string out = "'" + path ("out.wav") + "'";
	const std::string bundle = " --bundle '" QX_TEST_BUNDLE "'";
	struct Case
	{
		std::string arguments;
		int exitCode;
		const char* message;
	};
	const Case cases[] = {
	    {"render '" + path ("missing.wav") + "' " + out + bundle, 3, "cannot read"},
	    {"render '" + path ("mono.wav") + "' " + out + bundle, 3, "1 channel;"},
	    {"render '" + path ("six.wav") + "' " + out + bundle, 3, "6 channels"},
	    {"render '" QX_TEST_NOT_A_MODULE "' " + out + bundle, 3, "cannot read"},
	    {"render " + stereo + out + bundle + " --band 32=1dB", 2, "band number"},
	    {"render " + stereo + out + bundle + " --band 3=+13dB", 2, "outside -12 to 12 dB"},
	    {"render " + stereo + out + bundle + " --band 3", 2, "N=VALUE"},
	    {"render " + stereo + out + bundle + " --band 3=loud", 2, "normalised value"},
	    {"render " + stereo + out + bundle + " --level 1.5", 2, "normalised value"},
	    {"render " + stereo + out + bundle + " --level -40dB", 2, "outside -36 to 12 dB"},
	    {"render " + stereo + out + bundle + " --precision 16", 2, "32 or 64"},
	    {"render " + stereo + out + bundle + " --block 0", 2, "--block"},
	    {"render " + stereo + out + bundle + " --loud", 2, "unknown option --loud"},
	    {"render " + stereo + out + " --bundle /nonexistent.vst3", 4, "no plug-in bundle"},
	    {"render " + stereo + out + " --bundle '" QX_TEST_NOT_A_MODULE "'", 4, "cannot load"},
	    {"render " + stereo + stereo + bundle, 2, "overwrite the input"},
	    {"info --bundle /nonexistent.vst3", 4, "no plug-in bundle"},
	    {"frobnicate", 2, "unknown command"},
	    {"", 2, "usage"},
	};
	for (const Case& c : cases)
	{
		const ToolRun run = qxhost (c.arguments);
		EXPECT_EQ (run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
		EXPECT_NE (run.output.find (c.message), std::string::npos) << c.arguments << "\n" << run.output;
		EXPECT_FALSE (exists (path ("out.wav"))) << c.arguments;
	}
}

// GTK and Qt hosts run in the user's locale, as qxhost does: in one with a decimal comma, the same
// arguments give the same samples and the same printed values.
TEST_F (CommandLine, NumbersAreTheSameInACommaLocale)
{
	QXTest::CommaLocale comma;
	ASSERT_TRUE (comma.active ()) << comma.problem ();
	const std::string in = path ("in.wav"), out = path ("out.wav");
	struct Case
	{
		std::string command, writes;
	};
	const Case cases[] = {
	    {"tone '" + in + "' --seconds 0.25 --rate 44100.0", in},
	    {"render '" + in + "' '" + out +
	         "' --band 16=+1.5dB --band 3=0.25 --level -1.5dB --bundle '" QX_TEST_BUNDLE "'",
	     out},
	    {"info '" QX_TEST_BUNDLE "'", ""},
	};
	for (const Case& c : cases)
	{
		const ToolRun plain = qxhost (c.command, "LC_ALL=C");
		const std::string written = QXTest::wavSamples (readFile (c.writes));
		ASSERT_EQ (plain.exitCode, 0) << c.command << "\n" << plain.output;
		EXPECT_EQ (written.empty (), c.writes.empty ()) << c.command;
		const ToolRun german = qxhost (c.command, "LC_ALL=" + comma.name ());
		EXPECT_EQ (german.exitCode, 0) << c.command;
		EXPECT_EQ (german.output, plain.output) << c.command;
		EXPECT_TRUE (QXTest::wavSamples (readFile (c.writes)) == written) << c.command;
		if (c.command.rfind ("render", 0) != 0)
			continue;
		for (const char* shown : {"630Hz 1.50 dB", "31.5Hz -6.00 dB", "Level -1.50 dB"})
			EXPECT_NE (german.output.find (shown), std::string::npos) << shown << " missing in\n" << german.output;
	}
}

// The output is refused when it is the input under another name, and the input stays as it was.
TEST_F (CommandLine, RenderRefusesTheInputUnderAnotherName)
{
	ASSERT_EQ (qxhost ("tone '" + path ("in.wav") + "' --seconds 0.1").exitCode, 0);
	const std::string original = readFile (path ("in.wav"));
	ASSERT_EQ (::link (path ("in.wav").c_str (), path ("hard.wav").c_str ()), 0);
	ASSERT_EQ (::symlink ("in.wav", path ("soft.wav").c_str ()), 0);
	for (const char* other : {"hard.wav", "soft.wav", "./in.wav"})
	{
		const std::string output = other[0] == '.' ? dir + "/./in.wav" : path (other);
		const ToolRun run = qxhost ("render '" + path ("in.wav") + "' '" + output + "' --bundle '" QX_TEST_BUNDLE "'");
		EXPECT_EQ (run.exitCode, 2) << other << "\n" << run.output;
		EXPECT_NE (run.output.find ("overwrite the input"), std::string::npos) << run.output;
		EXPECT_EQ (readFile (path ("in.wav")), original) << other;
	}
}

// A write that falls short (here the process's file size limit) fails the command and leaves
// neither the output nor a partial file behind; a complete one reports the frames it wrote.
TEST_F (CommandLine, AShortWriteFailsAndLeavesNoFile)
{
	ASSERT_EQ (qxhost ("tone '" + path ("in.wav") + "' --seconds 0.5 --rate 48000").exitCode, 0);
	const std::string render =
	    "render '" + path ("in.wav") + "' '" + path ("out.wav") + "' --bundle '" QX_TEST_BUNDLE "'";
	const ToolRun done = qxhost (render);
	ASSERT_EQ (done.exitCode, 0) << done.output;
	EXPECT_NE (done.output.find ("rendered 24000 frames"), std::string::npos) << done.output;
	ASSERT_EQ (::unlink (path ("out.wav").c_str ()), 0);

	// 64 blocks of at most 1 KiB: far less than either file.
	const std::string limited = "ulimit -f 64; trap '' XFSZ; exec";
	for (const std::string& command : {render, "tone '" + path ("out.wav") + "' --seconds 0.5 --rate 48000"})
	{
		const ToolRun run = qxhost (command, limited);
		EXPECT_EQ (run.exitCode, 1) << command << "\n" << run.output;
		EXPECT_NE (run.output.find ("failed after"), std::string::npos) << run.output;
		EXPECT_EQ (filesIn (dir), std::vector<std::string> {"in.wav"}) << command;
	}
}

// The tone is written as it is made: twice a long one's samples held at once would show here.
TEST_F (CommandLine, ToneHoldsBoundedMemory)
{
	const std::string out = path ("tone.wav");
	const long small = peakMemoryKiB ({"tone", out, "--seconds", "0.1", "--rate", "768000", "--channels", "8"});
	// 2 s of 8 channels at 768 kHz: 49 MB of samples.
	const long large = peakMemoryKiB ({"tone", out, "--seconds", "2", "--rate", "768000", "--channels", "8"});
	ASSERT_GT (small, 0);
	ASSERT_GT (large, 0);
	EXPECT_LT (large - small, 16 * 1024) << "KiB more for the longer tone";
	SF_INFO info {};
	SNDFILE* file = sf_open (out.c_str (), SFM_READ, &info);
	ASSERT_NE (file, nullptr);
	EXPECT_EQ (info.frames, 2 * 768000);
	EXPECT_EQ (info.channels, 8);
	sf_close (file);
	::unlink (out.c_str ());
}

} // namespace
