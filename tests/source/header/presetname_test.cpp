// Names a user preset may be saved under: what a file system on Linux or Windows refuses is refused.
#include "source/header/plugpresetname.h"

#include <gtest/gtest.h>

namespace {

using Steinberg::Vst::presetNameRefusal;

TEST (PresetName, RefusesWhatAFileSystemRefuses)
{
	const char* refused[] = {"",     "a/b",       "a\\b",       "a:b",    "a*b",   "a?b",   "a\"b", "a<b", "a>b",
	                         "a|b",  "tab\there", "line\nfeed", "\x7f",   ".",     "..",    "CON",  "con", "Com1",
	                         "lpt9", "NUL.txt",   "AUX ",       "prn .x", "ends.", "ends ", "   "};
	for (const char* name : refused)
		EXPECT_NE (presetNameRefusal (name), "") << '"' << name << '"';
	// One byte over kMaxPresetNameBytes is refused, while the next test accepts exactly that many
	// bytes, so the limit is inclusive.
	EXPECT_NE (presetNameRefusal (std::string (Steinberg::Vst::kMaxPresetNameBytes + 1, 'x')), "");
}

TEST (PresetName, AcceptsOrdinaryNames)
{
	// These only resemble refused names and must pass: CONSOLE, COM0, COM10 and con-air are not
	// device names, a single leading dot is not a dot name, and non-ASCII UTF-8 bytes are allowed.
	const char* accepted[] = {"Warm Vocal", "Bass +3 dB", "Überbass 2", "CONSOLE", "COM0", "COM10",
	                          "con-air",    ".hidden",    "Mix (v2)",   "日本語",  "a.b"};
	for (const char* name : accepted)
		EXPECT_EQ (presetNameRefusal (name), "") << '"' << name << '"';
	EXPECT_EQ (presetNameRefusal (std::string (Steinberg::Vst::kMaxPresetNameBytes, 'x')), "");
}

} // namespace
