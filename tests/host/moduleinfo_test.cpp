// moduleinfo.json: its strings as a host's JSON parser reads them back, the document in the built
// bundle against what the module's factory reports, and the generator's failure path.
#include "hostsupport.h"
#include "jsonreader.h"
#include "jsonwriter.h"
#include "moduleinfo.h"
#include "tests/support/commalocale.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using namespace Steinberg;
using QXTest::JsonValue;

const std::string kResources = std::string (QX_TEST_BUNDLE) + "/Contents/Resources";

std::string readFile (const std::string& path)
{
	std::ifstream in (path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf ();
	return text.str ();
}

bool exists (const std::string& path)
{
	struct stat st
	{};
	return ::stat (path.c_str (), &st) == 0;
}

// Runs the generator; its exit code, -1 when it did not exit.
int runGenerator (const std::string& bundle, const std::string& output)
{
	const std::string command =
	    std::string ("'") + QX_TEST_MODULEINFO_TOOL + "' '" + bundle + "' '" + output + "' 2>/dev/null";
	const int status = std::system (command.c_str ());
	return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

std::string workFile (const char* name)
{
	::mkdir (QX_TEST_WORK_DIR, 0755);
	return std::string (QX_TEST_WORK_DIR) + "/" + name;
}

// A fixed-size field of the factory's structures, which need not end in a NUL when full.
template <size_t size>
std::string field (const char8 (&text)[size])
{
	return std::string (text, strnlen (text, size));
}

TEST (ModuleInfoJson, StringsReadBackAsWritten)
{
	struct Case
	{
		const char* name;
		std::string written;
		std::string readBack;
	};
	const Case cases[] = {
	    {"plain", "qx Morvane", "qx Morvane"},
	    {"empty", "", ""},
	    {"quotes and backslashes", "say \"hi\" \\ C:\\dir\\", "say \"hi\" \\ C:\\dir\\"},
	    {"line breaks and tabs", "a\nb\r\nc\td", "a\nb\r\nc\td"},
	    {"other control characters", std::string ("\x01\x08\x0C\x1F\x7F", 5) + std::string (1, '\0') + "end",
	     std::string ("\x01\x08\x0C\x1F\x7F", 5) + std::string (1, '\0') + "end"},
	    {"slash and URL", "https://www.tessaly.com/a?b=c&d", "https://www.tessaly.com/a?b=c&d"},
	    {"UTF-8 of every length", "\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E", "\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E"},
	    {"a stray continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
	    {"a sequence cut short at the end", "ab\xE2\x82", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
	    {"an overlong form", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
	    {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
	    {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
	    {"Latin-1 text", "Caf\xE9 M\xFCller", "Caf\xEF\xBF\xBD M\xEF\xBF\xBDller"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.name);
		QXHost::JsonWriter json;
		json.beginArray ();
		json.string (nullptr, c.written);
		json.endArray ();
		JsonValue value;
		std::string error;
		ASSERT_TRUE (QXTest::parseJson (json.text (), value, error)) << error << "\n" << json.text ();
		ASSERT_EQ (value.items.size (), 1u);
		EXPECT_EQ (value.items[0].string, c.readBack);
	}
}

TEST (ModuleInfoJson, NestingAndNumbersAreStrictJson)
{
	QXHost::JsonWriter json;
	json.beginObject ();
	json.beginArray ("empty");
	json.endArray ();
	json.beginObject ("none");
	json.endObject ();
	json.beginArray ("scales");
	for (double scale : {1., 2., 1.5, 0.25})
		json.number (nullptr, scale);
	json.endArray ();
	json.integer ("many", 0x7FFFFFFF);
	json.boolean ("yes", true);
	json.endObject ();

	JsonValue value;
	std::string error;
	ASSERT_TRUE (QXTest::parseJson (json.text (), value, error)) << error << "\n" << json.text ();
	EXPECT_EQ (value.keys (), (std::vector<std::string> {"empty", "none", "scales", "many", "yes"}));
	EXPECT_EQ (value["empty"].type, JsonValue::Type::Array);
	EXPECT_TRUE (value["empty"].items.empty ());
	EXPECT_EQ (value["none"].type, JsonValue::Type::Object);
	ASSERT_EQ (value["scales"].items.size (), 4u);
	EXPECT_EQ (value["scales"].items[2].number, 1.5);
	EXPECT_EQ (value["many"].number, 2147483647.);
	EXPECT_TRUE (value["yes"].boolean);
	// Scale factors keep a decimal point, as hosts' readers of this file expect a real number.
	EXPECT_NE (json.text ().find ("1.0,"), std::string::npos) << json.text ();
	EXPECT_EQ (json.text ().back (), '\n');
}

// The reader above stands for a host's strict parser: what the writer's output is checked against.
TEST (ModuleInfoJson, TheTestReaderRefusesWhatIsNotJson)
{
	const char* const invalid[] = {
	    "{\"a\": 1,}",     "[1,]",      "[1 2]",         "{\"a\" 1}", "{a: 1}",   "[1.]", "[01]",  "[.5]", "[1e]",
	    "[\"tab\there\"]", "[\"\\x\"]", "[\"\\ud800\"]", "[\"open]",  "[true] x", "",     "[nul]",
	};
	for (const char* text : invalid)
	{
		JsonValue value;
		std::string error;
		EXPECT_FALSE (QXTest::parseJson (text, value, error)) << text;
	}
	JsonValue value;
	std::string error;
	ASSERT_TRUE (QXTest::parseJson (" {\"a\": [-0.5e+2, null, \"\\ud834\\udd1e\\u00e9\"]}\n", value, error)) << error;
	ASSERT_EQ (value["a"].items.size (), 3u);
	EXPECT_EQ (value["a"].items[0].number, -50.);
	EXPECT_EQ (value["a"].items[2].string, "\xF0\x9D\x84\x9E\xC3\xA9");
}

class BuiltModuleInfo : public testing::Test
{
protected:
	void SetUp () override
	{
		module = QXTest::loadBuiltBundle ();
		ASSERT_TRUE (module);
		std::string error;
		ASSERT_TRUE (QXTest::parseJson (readFile (kResources + "/moduleinfo.json"), document, error)) << error;
	}

	std::shared_ptr<QXHost::HostModule> module;
	JsonValue document;
};

TEST_F (BuiltModuleInfo, IsWhatTheFactoryReports)
{
	EXPECT_EQ (document.keys (),
	           (std::vector<std::string> {"Name", "Version", "Factory Info", "Compatibility", "Classes"}));
	EXPECT_EQ (document["Name"].string, "QX_Morvane");
	ASSERT_FALSE (module->classes ().empty ());
	EXPECT_EQ (document["Version"].string, field (module->classes ().front ().version));

	const PFactoryInfo& info = module->factoryInfo ();
	const JsonValue& factory = document["Factory Info"];
	EXPECT_EQ (factory.keys (), (std::vector<std::string> {"Vendor", "URL", "E-Mail", "Flags"}));
	EXPECT_EQ (factory["Vendor"].string, field (info.vendor));
	EXPECT_EQ (factory["URL"].string, field (info.url));
	EXPECT_EQ (factory["E-Mail"].string, field (info.email));
	const JsonValue& flags = factory["Flags"];
	EXPECT_EQ (flags.keys (),
	           (std::vector<std::string> {"Unicode", "Classes Discardable", "Component Non Discardable"}));
	for (const JsonValue& flag : {flags["Unicode"], flags["Classes Discardable"], flags["Component Non Discardable"]})
		EXPECT_EQ (flag.type, JsonValue::Type::Boolean);
	EXPECT_EQ (flags["Unicode"].boolean, (info.flags & PFactoryInfo::kUnicode) != 0);
	EXPECT_EQ (flags["Classes Discardable"].boolean, (info.flags & PFactoryInfo::kClassesDiscardable) != 0);
	EXPECT_EQ (flags["Component Non Discardable"].boolean, (info.flags & PFactoryInfo::kComponentNonDiscardable) != 0);

	EXPECT_EQ (document["Compatibility"].type, JsonValue::Type::Array);
	EXPECT_TRUE (document["Compatibility"].items.empty ());

	const auto& classes = document["Classes"].items;
	ASSERT_EQ (classes.size (), module->classes ().size ());
	const bool snapshots = QXTest::offersEditor (module);
	for (size_t i = 0; i < classes.size (); ++i)
	{
		const PClassInfo2& entry = module->classes ()[i];
		const JsonValue& described = classes[i];
		const std::string cid = QXTest::classIdHex (entry.cid);
		SCOPED_TRACE (cid);
		const bool isProcessor = field (entry.category) == kVstAudioEffectClass;
		std::vector<std::string> keys {"CID",        "Category",       "Name",        "Vendor",     "Version",
		                               "SDKVersion", "Sub Categories", "Class Flags", "Cardinality"};
		if (isProcessor && snapshots)
			keys.push_back ("Snapshots");
		EXPECT_EQ (described.keys (), keys);

		EXPECT_EQ (described["CID"].string, cid);
		EXPECT_EQ (described["Category"].string, field (entry.category));
		EXPECT_EQ (described["Name"].string, field (entry.name));
		EXPECT_EQ (described["Vendor"].string, entry.vendor[0] ? field (entry.vendor) : field (info.vendor));
		EXPECT_EQ (described["Version"].string, field (entry.version));
		EXPECT_EQ (described["SDKVersion"].string, field (entry.sdkVersion));
		const std::string subCategories = field (entry.subCategories);
		std::string joined;
		for (const JsonValue& part : described["Sub Categories"].items)
			joined += (joined.empty () ? "" : "|") + part.string;
		EXPECT_EQ (joined, subCategories);
		EXPECT_EQ (described["Sub Categories"].items.size (),
		           subCategories.empty () ? 0 : 1 + std::count (subCategories.begin (), subCategories.end (), '|'));
		EXPECT_EQ (described["Class Flags"].number, entry.classFlags);
		EXPECT_EQ (described["Cardinality"].number, entry.cardinality);

		if (!isProcessor || !snapshots)
			continue;
		const auto& images = described["Snapshots"].items;
		ASSERT_EQ (images.size (), 2u);
		const std::pair<double, std::string> expected[] = {{1., "Snapshots/" + cid + "_snapshot.png"},
		                                                   {2., "Snapshots/" + cid + "_snapshot_2.0x.png"}};
		for (size_t k = 0; k < 2; ++k)
		{
			EXPECT_EQ (images[k].keys (), (std::vector<std::string> {"Scale Factor", "Path"}));
			EXPECT_EQ (images[k]["Scale Factor"].number, expected[k].first);
			EXPECT_EQ (images[k]["Path"].string, expected[k].second);
			EXPECT_TRUE (exists (kResources + "/" + expected[k].second)) << expected[k].second;
		}
	}
}

TEST_F (BuiltModuleInfo, TheGeneratorWritesWhatTheBundleHolds)
{
	const std::string output = workFile ("moduleinfo.json");
	ASSERT_EQ (runGenerator (QX_TEST_BUNDLE, output), 0);
	EXPECT_EQ (readFile (output), readFile (kResources + "/moduleinfo.json"));
}

// A scanner in a host that set the user's locale, where the C library writes "1,0".
TEST_F (BuiltModuleInfo, IsTheSameWrittenInACommaLocale)
{
	QXTest::CommaLocale comma;
	ASSERT_TRUE (comma.active ()) << comma.problem ();
	EXPECT_EQ (QXHost::moduleInfoJson (*module, "QX_Morvane", kResources), readFile (kResources + "/moduleinfo.json"));
}

TEST (ModuleInfoGenerator, ANonModuleFailsAndLeavesNoFile)
{
	const std::string output = workFile ("stale_moduleinfo.json");
	std::ofstream (output) << "{}";
	EXPECT_EQ (runGenerator (QX_TEST_NOT_A_MODULE, output), 4);
	EXPECT_FALSE (exists (output));
	EXPECT_EQ (runGenerator (QX_TEST_BUNDLE, "/nonexistent-folder/moduleinfo.json"), 1);
}

} // namespace
