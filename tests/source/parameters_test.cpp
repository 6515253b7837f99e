// The controller's parameters as a host sees them: catalogue, display texts, typed values, state.
#include "source/plugcatalogue.h"
#include "source/plugcontroller.h"
#include "source/plugstate.h"
#include "source/qxnumbertext.h"
#include "source/qxrangeparameter.h"
#include "tests/support/commalocale.h"

#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// A function-local static, so every controller in the file is initialised against the same host
// object, which stays alive for the whole run.
FUnknown* host ()
{
	static HostApplication application;
	return &application;
}

// The 128-character limit matches String128. The buffer is zero-filled, so a text that is short or
// not converted still comes back as a terminated string.
std::string ascii (const TChar* text)
{
	char buffer[256] = {};
	// UString takes a mutable pointer, but toAscii only reads the text.
	UString (const_cast<TChar*> (text), 128).toAscii (buffer, sizeof (buffer));
	return buffer;
}

IPtr<PlugController> makeController ()
{
	// owned adopts the reference that new creates, so the IPtr holds the only reference and
	// releases the controller when the test ends.
	auto controller = owned (new PlugController);
	EXPECT_EQ (controller->initialize (host ()), kResultOk);
	return controller;
}

// A failing call is reported, but the text, which is then empty, is still returned so that the
// comparison in the caller also fails.
std::string display (PlugController& controller, ParamID id, ParamValue value)
{
	String128 text {};
	EXPECT_EQ (controller.getParamStringByValue (id, value, text), kResultOk);
	return ascii (text);
}

// Parameter IDs equal their index: 0 is the level, 1 to 31 are the bands titled from
// Catalogue::kBandTitles, and 32 is the bypass.
TEST (Catalogue, HostSeesThirtyThreeParametersInIdOrder)
{
	auto controller = makeController ();
	ASSERT_EQ (controller->getParameterCount (), 33);
	for (int32 index = 0; index < 33; ++index)
	{
		ParameterInfo info {};
		ASSERT_EQ (controller->getParameterInfo (index, info), kResultOk);
		EXPECT_EQ (info.id, static_cast<ParamID> (index));
		EXPECT_EQ (info.unitId, kRootUnitId);
		EXPECT_EQ (ascii (info.shortTitle), "");
		// Each parameter starts at its announced default.
		EXPECT_EQ (controller->getParamNormalized (info.id), info.defaultNormalizedValue);
		if (index == 0)
		{
			EXPECT_EQ (ascii (info.title), "Level");
			// With the display cases below, the level spans -36 to +12 dB, so 0.75 is -36 + 0.75 *
			// 48 = 0 dB.
			EXPECT_EQ (info.defaultNormalizedValue, 0.75);
		}
		else if (index == 32)
		{
			EXPECT_EQ (ascii (info.title), "Bypass");
			EXPECT_EQ (ascii (info.units), "");
			EXPECT_EQ (info.stepCount, 1);
			// Only the bypass carries kIsBypass and a step count of 1, which makes it a two-state
			// switch for the host.
			EXPECT_EQ (info.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass);
			EXPECT_EQ (info.defaultNormalizedValue, 0.);
		}
		else
		{
			EXPECT_EQ (ascii (info.title), Catalogue::kBandTitles[index - 1]);
			EXPECT_EQ (info.defaultNormalizedValue, 0.5);
		}
		if (index < 32)
		{
			EXPECT_EQ (ascii (info.units), "dB");
			EXPECT_EQ (info.stepCount, 0);
			EXPECT_EQ (info.flags, ParameterInfo::kCanAutomate);
		}
	}
	ParameterInfo info {};
	// Index 33 is one past the end and is refused rather than clamped.
	EXPECT_EQ (controller->getParameterInfo (33, info), kResultFalse);
}

TEST (Catalogue, DisplayTextsAtKeyValues)
{
	auto controller = makeController ();
	// Bands span -12 to +12 dB with 0.5 at 0 dB. The level pair shows the zero snap: 0.749999
	// gives (0.749999 - 0.75) * 48, about -0.00005 dB, which snaps to "0.00". 0.7499 gives -0.0048
	// dB, which lies outside the snap and prints "-0.00". The bypass reads On only above 0.5.
	struct
	{
		ParamID id;
		ParamValue value;
		const char* text;
	} cases[] = {
	    {0, 0., "-36.00"},    {0, 0.75, "0.00"}, {0, 1., "12.00"},      {0, 0.749999, "0.00"},
	    {0, 0.7499, "-0.00"}, {1, 0., "-12.00"}, {1, 0.5, "0.00"},      {31, 1., "12.00"},
	    {3, 0.5, "0.00"},     {32, 0.5, "Off"},  {32, 0.5000001, "On"}, {32, 1., "On"},
	};
	for (const auto& c : cases)
		EXPECT_EQ (display (*controller, c.id, c.value), c.text) << c.id << " at " << c.value;
	EXPECT_EQ (display (*controller, 3, 0.5), "0.00");
}

TEST (Catalogue, TypedValuesAreClampedToThePlainRange)
{
	auto controller = makeController ();
	struct
	{
		ParamID id;
		const char* text;
		ParamValue normalised;
	} cases[] = {{1, "20", 1.}, {0, "-100", 0.}, {0, "0", 0.75}, {5, "-6", 0.25}, {0, "12.0", 1.}};
	for (const auto& c : cases)
	{
		String128 text {};
		UString (text, 128).fromAscii (c.text);
		ParamValue value = -1.;
		ASSERT_EQ (controller->getParamValueByString (c.id, text, value), kResultOk) << c.text;
		EXPECT_DOUBLE_EQ (value, c.normalised) << c.text;
	}
	String128 garbage {};
	UString (garbage, 128).fromAscii ("loud");
	ParamValue value = 0.;
	// Text with no leading number is refused rather than read as zero.
	EXPECT_EQ (controller->getParamValueByString (1, garbage, value), kResultFalse);
}

// The same texts give the same values on every platform: the number at the start of the text, or
// none at all.
TEST (Catalogue, TypedTextIsANumberFromItsStartOrNothing)
{
	// The cases map out scan. It skips leading blanks and one sign, then reads digits with '.' or
	// ',' as the decimal mark and an optional exponent. An exponent without digits, as in "4e" or
	// "4e+", is left unread, and trailing text is ignored. No digits at all, a second sign, the
	// words inf and nan, and an overflowing 1e999 are refused.
	struct
	{
		const char* text;
		bool read;
		double value;
	} cases[] = {
	    {"-6", true, -6.},    {"  +3.5 dB", true, 3.5}, {"\t.25", true, 0.25}, {"7.", true, 7.},
	    {"-1e1", true, -10.}, {"2E-1x", true, 0.2},     {"4e", true, 4.},      {"4e+", true, 4.},
	    {"1,5", true, 1.5},   {"0012", true, 12.},      {"loud", false, 0.},   {"", false, 0.},
	    {"-", false, 0.},     {".", false, 0.},         {"+-1", false, 0.},    {"e5", false, 0.},
	    {"inf", false, 0.},   {"nan", false, 0.},       {"1e999", false, 0.},
	};
	for (const auto& c : cases)
	{
		String128 text {};
		UString (text, 128).fromAscii (c.text);
		double value = 99.;
		EXPECT_EQ (QXNumberText::scan (text, value), c.read) << c.text;
		// On refusal the output keeps its previous value, 99 here.
		EXPECT_EQ (value, c.read ? c.value : 99.) << c.text;
	}
	double untouched = 99.;
	// A null text is refused without touching the output.
	EXPECT_FALSE (QXNumberText::scan (nullptr, untouched));

	// The bypass takes the words it shows, or a typed number as its normalised value within 0..1.
	auto controller = makeController ();
	// Bypass words match whatever their case and surrounding whitespace, but only as whole words,
	// so "Only" and "O n" fail. Numbers are clamped into 0..1: 5 gives 1, -2 gives 0, and a
	// comma-decimal 0,25 stays 0.25.
	struct
	{
		const char* text;
		tresult result;
		ParamValue normalised;
	} bypassCases[] = {{"1", kResultOk, 1.},        {"0", kResultOk, 0.},      {"On", kResultOk, 1.},
	                   {"Off", kResultOk, 0.},      {" off\t", kResultOk, 0.}, {"ON", kResultOk, 1.},
	                   {"5", kResultOk, 1.},        {"-2", kResultOk, 0.},     {"0,25", kResultOk, 0.25},
	                   {"Only", kResultFalse, -1.}, {"", kResultFalse, -1.},   {"O n", kResultFalse, -1.}};
	for (const auto& c : bypassCases)
	{
		String128 text {};
		UString (text, 128).fromAscii (c.text);
		ParamValue value = -1.;
		EXPECT_EQ (controller->getParamValueByString (Catalogue::kBypassId, text, value), c.result) << c.text;
		// A refused text leaves the value at its starting -1.
		EXPECT_EQ (value, c.normalised) << c.text;
	}
}

// The texts are those that the C library's "%.2f" writes in the "C" locale, as they have always been.
TEST (Catalogue, TextsAreThoseOfTheCLibraryInTheCLocale)
{
	auto controller = makeController ();
	// A C++ program starts in the "C" locale until something calls setlocale; the comparison below
	// depends on that.
	ASSERT_STREQ (std::setlocale (LC_NUMERIC, nullptr), "C");
	// The loop sweeps 200001 evenly spaced normalised values for the level and the first band.
	// Each text must equal snprintf's output for the same plain value after the same zero snap.
	for (ParamID id : {Catalogue::kLevelId, ParamID (1)})
		for (int step = 0; step <= 200000; ++step)
		{
			const ParamValue value = step / 200000.;
			double plain = controller->normalizedParamToPlain (id, value);
			// This mirrors the controller's snap, so a plain value of -0.00001 is expected as
			// "0.00" rather than "-0.00".
			if (std::fabs (plain) < QXRangeParameter::kZeroSnap)
				plain = 0.;
			char expected[32];
			std::snprintf (expected, sizeof expected, "%.2f", plain);
			ASSERT_EQ (display (*controller, id, value), expected) << id << " at " << value;
		}
}

// GTK and Qt hosts run in the user's locale, in which the C library writes and reads "-1,50": the
// texts are the same there, and a typed comma reads as the decimal mark.
TEST (Catalogue, TextsAreTheSameInACommaLocale)
{
	auto controller = makeController ();
	QXTest::CommaLocale comma;
	// The test stops if CommaLocale could not make a comma-decimal locale active, printing its
	// problem().
	ASSERT_TRUE (comma.active ()) << comma.problem ();
	// -1.5 dB must be shown with a point even though the C library in this locale writes a comma.
	const ParamValue level = controller->plainParamToNormalized (Catalogue::kLevelId, -1.5);
	EXPECT_EQ (display (*controller, Catalogue::kLevelId, level), "-1.50");
	EXPECT_EQ (display (*controller, 16, controller->plainParamToNormalized (16, 0.75)), "0.75");
	EXPECT_EQ (display (*controller, Catalogue::kBypassId, 1.), "On");
	// Both decimal marks read the same, and "0,75 dB" shows that units after the number are
	// ignored. For the bypass, a typed 0,5 comes back as plain 0.5.
	struct
	{
		ParamID id;
		const char* text;
		double plain;
	} typed[] = {{Catalogue::kLevelId, "-1.50", -1.5},
	             {Catalogue::kLevelId, "-1,50", -1.5},
	             {16, "0,75", 0.75},
	             {16, "0.75", 0.75},
	             {16, "0,75 dB", 0.75},
	             {Catalogue::kBypassId, "0,5", 0.5}};
	for (const auto& t : typed)
	{
		String128 text {};
		UString (text, 128).fromAscii (t.text);
		ParamValue value = -1.;
		ASSERT_EQ (controller->getParamValueByString (t.id, text, value), kResultOk) << t.text;
		EXPECT_DOUBLE_EQ (controller->normalizedParamToPlain (t.id, value), t.plain) << t.text;
	}
}

TEST (RangeParameter, FormatsWithItsPrecisionAndSnapsNearZero)
{
	String128 title {}, units {};
	UString (title, 128).fromAscii ("Band");
	UString (units, 128).fromAscii ("dB");
	// A range of -12 to +12 with default 0 gives a normalised default of (0 - -12) / 24 = 0.5. The
	// 7 is passed as it stands.
	QXRangeParameter parameter (title, 7, units, -12., 12., 0., ParameterInfo::kCanAutomate);
	EXPECT_EQ (parameter.getInfo ().defaultNormalizedValue, 0.5);
	EXPECT_EQ (parameter.getNormalized (), 0.5);
	EXPECT_EQ (parameter.getInfo ().stepCount, 0);
	String128 text {};
	parameter.toString (0.5, text);
	EXPECT_EQ (ascii (text), "0.0000"); // four decimals until the precision is set
	parameter.setPrecision (2);
	struct
	{
		double plain;
		const char* text;
	} cases[] = {{-12., "-12.00"}, {12., "12.00"}, {-0.00004, "0.00"}, {-0.0048, "-0.00"}, {3.14159, "3.14"}};
	for (const auto& c : cases)
	{
		parameter.toString (parameter.toNormalized (c.plain), text);
		EXPECT_EQ (ascii (text), c.text) << c.plain;
	}
	// isTypeOf recognises the SDK's RangeParameter, not this class's own name.
	EXPECT_FALSE (parameter.isTypeOf ("QXRangeParameter"));
	EXPECT_TRUE (parameter.isTypeOf ("RangeParameter"));
}

TEST (ControllerState, TakesOverTheProcessorStateAllOrNothing)
{
	auto controller = makeController ();
	// A level of 0 shows -36 dB and bands of 0 show -12 dB. bands[7] belongs to parameter ID 8,
	// since ID 0 is the level, so its 1.7 appears clamped to 1.
	PlugSettings s;
	s.level = 0.;
	s.bands.fill (0.);
	s.bypass = true;
	s.bands[7] = 1.7; // stored as read; the parameter clamps
	auto stream = owned (new MemoryStream);
	ASSERT_EQ (writeState (s, stream), kResultOk);
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	ASSERT_EQ (controller->setComponentState (stream), kResultOk);
	EXPECT_EQ (display (*controller, 0, controller->getParamNormalized (0)), "-36.00");
	EXPECT_EQ (display (*controller, 1, controller->getParamNormalized (1)), "-12.00");
	EXPECT_EQ (controller->getParamNormalized (8), 1.);
	EXPECT_EQ (controller->getParamNormalized (32), 1.);

	auto truncated = owned (new MemoryStream);
	// The first 200 bytes of a valid state are refused, as is a null stream.
	truncated->write (stream->getData (), 200, nullptr);
	truncated->seek (0, IBStream::kIBSeekSet, nullptr);
	EXPECT_EQ (controller->setComponentState (truncated), kResultFalse);
	EXPECT_EQ (controller->setComponentState (nullptr), kResultFalse);
	// The failed loads changed nothing: bypass and level keep the values of the last good stream.
	EXPECT_EQ (controller->getParamNormalized (32), 1.);
	EXPECT_EQ (controller->getParamNormalized (0), 0.);
}

TEST (ControllerState, DamagedValuesShowTheDefaultOrTheClampedValue)
{
	auto controller = makeController ();
	const double nan = std::numeric_limits<double>::quiet_NaN ();
	const double inf = std::numeric_limits<double>::infinity ();
	// NaN falls back to the parameter's default: 0.75 for the level and 0.5 for band ID 1. Values
	// outside 0..1, infinities included, clamp to the nearer end. bands[5], ID 6, keeps its
	// default 0.5.
	PlugSettings s;
	s.level = nan;
	s.bands[0] = nan;
	s.bands[1] = 2.;
	s.bands[2] = -1.;
	s.bands[3] = inf;
	s.bands[4] = -inf;
	auto stream = owned (new MemoryStream);
	ASSERT_EQ (writeState (s, stream), kResultOk);
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	ASSERT_EQ (controller->setComponentState (stream), kResultOk);

	struct
	{
		ParamID id;
		ParamValue normalised;
		const char* text;
	} cases[] = {{0, 0.75, "0.00"}, {1, 0.5, "0.00"},  {2, 1., "12.00"}, {3, 0., "-12.00"},
	             {4, 1., "12.00"},  {5, 0., "-12.00"}, {6, 0.5, "0.00"}};
	for (const auto& c : cases)
	{
		EXPECT_EQ (controller->getParamNormalized (c.id), c.normalised) << c.id;
		EXPECT_EQ (display (*controller, c.id, controller->getParamNormalized (c.id)), c.text) << c.id;
	}

	// A host that sends such values directly gets the same treatment.
	controller->setParamNormalized (32, 1.);
	// A NaN bypass goes to its default 0 (Off), a NaN band to its default 0.5, and an unknown ID
	// is refused.
	EXPECT_EQ (controller->setParamNormalized (32, nan), kResultOk);
	EXPECT_EQ (controller->getParamNormalized (32), 0.);
	EXPECT_EQ (controller->setParamNormalized (9, nan), kResultOk);
	EXPECT_EQ (controller->getParamNormalized (9), 0.5);
	EXPECT_EQ (controller->setParamNormalized (99, nan), kResultFalse);
	// Display sanitises the same way: NaN shows the level's 0 dB default, 7 clamps to +12, and
	// -inf clamps to -12.
	EXPECT_EQ (display (*controller, 0, nan), "0.00");
	EXPECT_EQ (display (*controller, 0, 7.), "12.00");
	EXPECT_EQ (display (*controller, 12, -inf), "-12.00");
}

// Its own state is the editor's settings block and nothing else (editorsettings_test.cpp); the
// parameters travel only in the component state.
TEST (ControllerState, KeepsOnlyTheEditorsSettingsOfItsOwn)
{
	auto controller = makeController ();
	auto stream = owned (new MemoryStream);
	EXPECT_EQ (controller->getState (stream), kResultOk);
	// getState writes exactly the bytes of a default PlugEditorSettings, so no parameter value is
	// in it.
	EXPECT_EQ (stream->getSize (), static_cast<TSize> (PlugEditorSettings ().toBytes ().size ()));
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	EXPECT_EQ (controller->setState (stream), kResultOk);
	// No help page and no about box are offered, whether or not the host only asks.
	EXPECT_EQ (controller->openHelp (true), kResultFalse);
	EXPECT_EQ (controller->openAboutBox (true), kResultFalse);
	EXPECT_EQ (controller->openAboutBox (false), kResultFalse);
	EXPECT_EQ (controller->initialize (host ()), kResultOk); // a second time adds nothing
	EXPECT_EQ (controller->getParameterCount (), 33);
}

} // namespace
