// The UI description loader: resources, attributes, errors, controllers and sub-controllers.
#include "toolkit_test_support.h"

#include "platform/xmlreader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>

using namespace VSTGUI;
using namespace QXTest;

namespace {

// Files written here belong to this test process alone: ctest runs test cases in parallel.
std::string processDirectory ()
{
	const std::string dir = std::string (QX_TEST_OUTPUT_DIR) + "/uidesc-" + std::to_string (std::random_device () ());
	std::filesystem::create_directories (dir);
	return dir;
}

const std::string kDir = processDirectory ();

std::string document (const std::string& templateBody, const std::string& resources = "")
{
	return "<?xml version=\"1.0\"?>\n<vstgui-ui-description version=\"1\">\n"
	       "<colors><color name=\"panel\" rgba=\"#102030ff\"/><color name=\"ink\" rgb=\"#ffeedd\"/></colors>\n"
	       "<fonts><font name=\"small\" font-name=\"DejaVu Sans\" size=\"9\" bold=\"true\"/></fonts>\n"
	       "<control-tags><control-tag name=\"Level\" tag=\"0\"/><control-tag name=\"Band1\" "
	       "tag=\"1\"/></control-tags>\n" +
	       resources +
	       "<template name=\"view\" class=\"CViewContainer\" size=\"200, 100\" background-color=\"panel\">\n" +
	       templateBody + "\n</template>\n</vstgui-ui-description>\n";
}

std::string writeFile (const std::string& name, const std::string& text)
{
	std::string path = kDir + "/" + name;
	std::ofstream (path) << text;
	return path;
}

void writeHandlePNG (const std::string& path)
{
	// Offscreen drawing can fail (Wine without a display): a failure, not a crash.
	auto image = Platform::renderImage (16, 8, 1., [] (Platform::IGraphicsContext&) {});
	ASSERT_TRUE (image) << "cannot draw offscreen";
	std::string error;
	EXPECT_TRUE (image->writePNG (path, &error)) << error;
}

// A view built from one element inside the template.
struct Built
{
	UIDescription description {kDir + "/single.uidesc"};
	CView* root {nullptr};
	explicit Built (const std::string& element)
	{
		writeHandlePNG (kDir + "/handle.png");
		EXPECT_TRUE (description.parseString (
		    document (element, "<bitmaps><bitmap name=\"handle\" path=\"handle.png\"/></bitmaps>"), kDir))
		    << description.getError ();
		root = description.createView ("view", nullptr);
	}
	~Built ()
	{
		if (root)
			root->forget ();
	}
	template <class T>
	T* first () const
	{
		auto container = dynamic_cast<CViewContainer*> (root);
		return container && container->getNbViews () ? dynamic_cast<T*> (container->getView (0)) : nullptr;
	}
	std::string attribute (const char* name) const
	{
		std::string value = "<none>";
		description.getViewAttribute (first<CView> (), name, value);
		return value;
	}
};

TEST (UIDescription, BuildsTemplatesWithTheirAttributes)
{
	Built b ("<view class=\"CSlider\" origin=\"10, 5\" size=\"20, 90\" control-tag=\"Band1\" orientation=\"vertical\" "
	         "reverse-orientation=\"true\" handle-bitmap=\"handle\" handle-offset=\"2, 3\" zoom-factor=\"4\" "
	         "wheel-inc-value=\"0.05\" default-value=\"0.25\" min-value=\"0\" max-value=\"1\" back-color=\"#01020304\" "
	         "value-color=\"ink\"/>");
	ASSERT_NE (b.root, nullptr);
	EXPECT_EQ (b.root->getViewSize (), CRect (0, 0, 200, 100));
	EXPECT_EQ (static_cast<CViewContainer*> (b.root)->getBackgroundColor (), CColor (0x10, 0x20, 0x30));
	auto slider = b.first<CSlider> ();
	ASSERT_NE (slider, nullptr);
	EXPECT_EQ (slider->getViewSize (), CRect (10, 5, 30, 95));
	EXPECT_EQ (slider->getTag (), 1);
	EXPECT_FALSE (slider->isStyleHorizontal ());
	EXPECT_TRUE (slider->isZeroAtFarEnd ());
	EXPECT_EQ (slider->getHandleSize (), CPoint (16, 8)) << "from the bitmap";
	EXPECT_EQ (slider->getOffsetHandle (), CPoint (2, 3));
	EXPECT_FLOAT_EQ (slider->getZoomFactor (), 4.f);
	EXPECT_FLOAT_EQ (slider->getWheelInc (), 0.05f);
	EXPECT_FLOAT_EQ (slider->getDefaultValue (), 0.25f);
	EXPECT_FLOAT_EQ (slider->getValue (), 0.25f) << "a control starts at its default value";
	EXPECT_EQ (slider->getBackColor (), CColor (1, 2, 3, 4));
	EXPECT_EQ (slider->getValueColor (), CColor (0xff, 0xee, 0xdd));
	EXPECT_EQ (b.attribute ("orientation"), "vertical");
	EXPECT_EQ (b.attribute ("control-tag"), "Band1");
	EXPECT_EQ (b.attribute ("zoom-factor"), "4");
	EXPECT_EQ (b.attribute ("origin"), "10, 5");
	EXPECT_EQ (b.attribute ("mode"), "use global");
	EXPECT_EQ (b.attribute ("no-such-thing"), "<none>");
}

TEST (UIDescription, SliderDefaultsWithoutAttributes)
{
	Built b ("<view class=\"CSlider\" size=\"100, 20\"/>");
	auto slider = b.first<CSlider> ();
	ASSERT_NE (slider, nullptr);
	EXPECT_TRUE (slider->isStyleHorizontal ());
	EXPECT_FALSE (slider->isZeroAtFarEnd ());
	EXPECT_EQ (slider->getSliderMode (), CSliderMode::UseGlobal);
	EXPECT_FLOAT_EQ (slider->getZoomFactor (), 10.f);
	EXPECT_FLOAT_EQ (slider->getWheelInc (), 0.1f);
	EXPECT_EQ (slider->getTag (), -1);
	EXPECT_EQ (b.attribute ("mode"), "use global");
	EXPECT_EQ (
	    UIViewFactory::getPossibleListValues ("CSlider", "mode"),
	    (std::vector<std::string> {"touch", "relative touch", "free click", "QX free click", "ramp", "use global"}));
}

TEST (UIDescription, ModeAndFreeClickAttributes)
{
	struct Case
	{
		const char* attributes;
		const char* mode;
	};
	const Case cases[] = {
	    {"mode=\"QX free click\"", "QX free click"},
	    {"mode=\"ramp\"", "ramp"},
	    {"mode=\"qx free click\"", "use global"},
	    {"mode=\"QX Free Click\"", "use global"},
	    {"mode=\"QX free click \"", "use global"},
	    {"mode=\"nonsense\"", "use global"},
	    {"free-click=\"true\"", "free click"},
	    {"free-click=\"false\"", "touch"},
	    {"free-click=\"yes\"", "touch"},
	    {"mode=\"ramp\" free-click=\"true\"", "ramp"},
	    {"free-click=\"true\" mode=\"relative touch\"", "relative touch"},
	    {"free-click=\"true\" mode=\"Ramp\"", "free click"},
	};
	for (const Case& c : cases)
	{
		Built b (std::string ("<view class=\"CSlider\" size=\"100, 20\" ") + c.attributes + "/>");
		EXPECT_EQ (b.attribute ("mode"), c.mode) << c.attributes;
	}
}

TEST (UIDescription, TextControlsAndButtons)
{
	Built b ("<view class=\"CTextLabel\" size=\"50, 20\" title=\"20Hz\" font=\"small\" font-color=\"ink\" "
	         "text-alignment=\"right\" transparent=\"true\"/>"
	         "<view class=\"CParamDisplay\" size=\"50, 20\" control-tag=\"Level\" font=\"~ NormalFontSmall\"/>"
	         "<view class=\"COnOffButton\" size=\"50, 20\" control-tag=\"5\" title=\"BYPASS\"/>");
	ASSERT_NE (b.root, nullptr);
	auto container = static_cast<CViewContainer*> (b.root);
	ASSERT_EQ (container->getNbViews (), 3u);
	auto label = dynamic_cast<CTextLabel*> (container->getView (0));
	ASSERT_NE (label, nullptr);
	EXPECT_EQ (label->getText (), "20Hz");
	EXPECT_EQ (label->getHoriAlign (), kRightText);
	EXPECT_TRUE (label->getTransparency ());
	EXPECT_EQ (label->getFont ()->getSize (), 9.);
	EXPECT_EQ (label->getFont ()->getStyle (), kBoldFace);
	auto display = dynamic_cast<CParamDisplay*> (container->getView (1));
	ASSERT_NE (display, nullptr);
	EXPECT_EQ (display->getTag (), 0);
	auto button = dynamic_cast<COnOffButton*> (container->getView (2));
	ASSERT_NE (button, nullptr);
	EXPECT_EQ (button->getTag (), 5) << "a number names its own tag";
	EXPECT_EQ (button->getTitle (), "BYPASS");
	EXPECT_FLOAT_EQ (button->getValue (), 0.f);
}

TEST (UIDescription, ErrorsAreReportedClearly)
{
	struct Case
	{
		std::string element;
		std::string expected;
	};
	const Case cases[] = {
	    {"<view class=\"CKnob\" size=\"10, 10\"/>", "unknown view class 'CKnob'"},
	    {"<view size=\"10, 10\"/>", "view without a class"},
	    {"<view class=\"CSlider\" size=\"10, 10\"><view class=\"CView\" size=\"1, 1\"/></view>",
	     "cannot hold other views"},
	};
	for (const Case& c : cases)
	{
		UIDescription d (kDir + "/bad.uidesc");
		EXPECT_FALSE (
		    d.parseString (document ("<view class=\"CViewContainer\" size=\"50, 50\">" + c.element + "</view>"), kDir))
		    << c.element;
		EXPECT_NE (d.getError ().find (c.expected), std::string::npos) << d.getError ();
		EXPECT_NE (d.getError ().find ("(line "), std::string::npos) << d.getError ();
		EXPECT_EQ (d.createView ("view", nullptr), nullptr);
	}
}

// A template holding views nested `depth` deep, one per line.
std::string nestedViews (int depth)
{
	std::string views;
	for (int d = 0; d < depth; ++d)
		views += "<view class=\"CViewContainer\" origin=\"0, 0\" size=\"100, 50\" background-color=\"panel\">\n";
	for (int d = 0; d < depth; ++d)
		views += "</view>";
	return document (views);
}

TEST (UIDescription, FileAndDocumentErrors)
{
	struct Case
	{
		std::string text;
		std::string expected;
	};
	const Case cases[] = {
	    {"<vstgui-ui-description><template name=\"view\" size=\"1, 1\">", "malformed"},
	    {"not xml at all", "malformed"},
	    {"<svg/>", "not a UI description"},
	    {document ("", "<control-tags><control-tag name=\"Level\" tag=\"3\"/></control-tags>"), "defined twice"},
	    {document ("", "<template name=\"view\" size=\"1, 1\"/>"), "template 'view' is defined twice"},
	    {document ("", "<template size=\"1, 1\"/>"), "without 'name'"},
	    {document ("", "<colors><color name=\"ink\" rgb=\"#000000\"/></colors>"), "colour 'ink' is defined twice"},
	    {document ("", "<fonts><font name=\"small\"/></fonts>"), "font 'small' is defined twice"},
	    {document ("", "<bitmaps><bitmap name=\"b\" path=\"x.png\"/><bitmap name=\"b\" path=\"y.png\"/></bitmaps>"),
	     "bitmap 'b' is defined twice (line 6)"},
	    {nestedViews (30000), "': elements nested deeper than 256 at line "},
	};
	for (const Case& c : cases)
	{
		UIDescription d (kDir + "/bad.uidesc");
		EXPECT_FALSE (d.parseString (c.text, kDir));
		EXPECT_NE (d.getError ().find (c.expected), std::string::npos) << d.getError ();
	}
	UIDescription missing (kDir + "/no-such-file.uidesc");
	EXPECT_FALSE (missing.parse ());
	EXPECT_NE (missing.getError ().find ("cannot open"), std::string::npos);
	const std::string large = writeFile ("large.uidesc", document (""));
	std::filesystem::resize_file (large, 17 << 20); // sparse: nothing is written
	UIDescription tooLarge (large);
	EXPECT_FALSE (tooLarge.parse ());
	EXPECT_NE (tooLarge.getError ().find ("larger than 16 MB"), std::string::npos) << tooLarge.getError ();
	std::filesystem::remove (large);

	UIDescription fine (writeFile ("fine.uidesc", document ("")));
	ASSERT_TRUE (fine.parse ()) << fine.getError ();
	std::string error;
	EXPECT_EQ (fine.createView ("editor", nullptr, &error), nullptr);
	EXPECT_EQ (error, "no template named 'editor'");
	CPoint size;
	EXPECT_TRUE (fine.getTemplateSize ("view", size));
	EXPECT_EQ (size, CPoint (200, 100));
}

TEST (UIDescription, AMalformedDocumentIsNamedWithItsFileAndLine)
{
	UIDescription d (kDir + "/broken.uidesc");
	EXPECT_FALSE (d.parseString (
	    "<vstgui-ui-description>\n<template name=\"view\" size=\"1, 1\">\n</vstgui-ui-description>\n", kDir));
	const std::string& error = d.getError ();
	const std::string start = "malformed UI description '" + kDir + "/broken.uidesc': ";
	const std::string end = " at line 3";
	EXPECT_EQ (error.compare (0, start.size (), start), 0) << error;
	ASSERT_GT (error.size (), start.size () + end.size ()) << "the parser's message between them";
	EXPECT_EQ (error.compare (error.size () - end.size (), end.size (), end), 0) << error;
}

// Another valid text of the kind of a read-back value.
std::string otherValue (const std::string& value, const std::vector<std::string>& listValues)
{
	if (!listValues.empty ())
	{
		auto it = std::find (listValues.begin (), listValues.end (), value);
		return it == listValues.end () || it + 1 == listValues.end () ? listValues.front () : *(it + 1);
	}
	bool b;
	CColor c;
	CPoint p;
	double d;
	if (UIAttributes::stringToBoolean (value, b))
		return UIAttributes::booleanToString (!b);
	if (UIAttributes::stringToColor (value, c))
		return colorToString (CColor (c.red ^ 0x5a, c.green ^ 0x5a, c.blue ^ 0x5a, c.alpha ^ 0x5a));
	if (UIAttributes::stringToPoint (value, p))
		return UIAttributes::pointToString (p + CPoint (1, 2));
	if (UIAttributes::stringToDouble (value, d))
		return UIAttributes::doubleToString (d + 1.);
	return value + "x";
}

// Each class's creator: its views read back as that class, and every attribute that reads back
// takes another value and reads it back as written (setter and getter belong together).
TEST (UIViewFactory, EveryAttributeOfEveryClassReadsBackWhatItSets)
{
	const std::vector<std::string> classes = UIViewFactory::getClassNames ();
	EXPECT_EQ (classes,
	           (std::vector<std::string> {"CMeterView", "COnOffButton", "CParamDisplay", "CResponseView", "CScaleView",
	                                      "CSegmentButton", "CSlider", "CTextLabel", "CView", "CViewContainer"}));
	for (const auto& className : classes)
	{
		Built plain ("<view class=\"" + className + "\"/>");
		EXPECT_EQ (plain.attribute ("class"), className);
		for (const auto& name : UIViewFactory::getAttributeNames (className))
		{
			const std::string before = plain.attribute (name.c_str ());
			if (before == "<none>")
				continue; // written only (fonts, bitmaps)
			const std::string value = otherValue (before, UIViewFactory::getPossibleListValues (className, name));
			ASSERT_NE (value, before) << className << " " << name;
			Built b ("<view class=\"" + className + "\" " + name + "=\"" + value + "\"/>");
			EXPECT_EQ (b.attribute (name.c_str ()), value) << className << " " << name;
			EXPECT_TRUE (b.description.getWarnings ().empty ()) << className << " " << name;
		}
	}
}

//------------------------------------------------------------------------------------------------
// Warnings: what the loader passes over without failing

// What can be read back from the template's first view: every attribute of its class, and the
// fonts and bitmaps that cannot be.
std::map<std::string, std::string> readBack (const Built& b)
{
	std::map<std::string, std::string> values;
	CView* view = b.first<CView> ();
	if (!view)
		return values;
	std::string className = b.attribute ("class");
	std::vector<std::string> names = UIViewFactory::getAttributeNames (className);
	names.insert (names.end (), {"class", "origin", "size", "control-tag"});
	for (const auto& name : names)
		values[name] = b.attribute (name.c_str ());
	values["background bitmap"] = view->getBackground () ? "set" : "none";
	if (auto slider = dynamic_cast<CSlider*> (view))
		values["handle bitmap"] = slider->getHandle () ? "set" : "none";
	if (auto display = dynamic_cast<CParamDisplay*> (view))
		values["font"] = display->getFont ()->getName () + " " + std::to_string (display->getFont ()->getSize ());
	return values;
}

int lineOf (const std::string& text, const std::string& part)
{
	size_t at = text.find (part);
	return at == std::string::npos ? 0 : 1 + static_cast<int> (std::count (text.begin (), text.begin () + at, '\n'));
}

// "0, 1, 2, ..." with count numbers.
std::string manyValues (int count)
{
	std::string text;
	for (int i = 0; i < count; ++i)
		text += (i ? ", " : "") + std::to_string (i);
	return text;
}

TEST (UIDescriptionWarnings, AnAttributeProblemIsReportedWithItsLineAndLeavesTheDefault)
{
	struct Case
	{
		std::string className;
		std::string attribute;
		std::string expected;
	};
	const Case cases[] = {
	    {"CTextLabel", "colour=\"ink\"", "unknown attribute 'colour' for class CTextLabel"},
	    {"CSlider", "size=\"ten, 10\"", "attribute 'size'"},
	    {"CSlider", "origin=\"1\"", "attribute 'origin'"},
	    {"CSlider", "zoom-factor=\"abc\"", "'zoom-factor'"},
	    {"CSlider", "zoom-factor=\"0\"", "'zoom-factor'"},
	    {"CSlider", "wheel-inc-value=\"0.1x\"", "'wheel-inc-value'"},
	    {"CSlider", "back-color=\"teal\"", "'back-color'"},
	    {"CSlider", "back-color=\"#12345\"", "'back-color'"},
	    {"CSlider", "handle-bitmap=\"knob\"", "no bitmap of that name"},
	    {"CSlider", "handle-size=\"0, 8\"", "'handle-size'"},
	    {"CSlider", "draw-frame=\"1\"", "'draw-frame'"},
	    {"CSlider", "mode=\"nonsense\"", "'mode'"},
	    {"CSlider", "orientation=\"upright\"", "'orientation'"},
	    {"CSlider", "control-tag=\"Band99\"", "'Band99' for attribute 'control-tag'"},
	    {"CTextLabel", "font=\"huge\"", "no font of that name"},
	    {"CTextLabel", "text-alignment=\"middle\"", "'text-alignment'"},
	    {"CTextLabel", "style-no-frame=\"yes\"", "'style-no-frame'"},
	    {"CView", "visible=\"yes\"", "'visible'"},
	    {"CView", "bitmap=\"knob\"", "no bitmap of that name"},
	    {"CScaleView", "scale-min=\"low\"", "'scale-min'"},
	    // Values beyond their bounds: each would drive a loop, an allocation, a size or a conversion.
	    {"CResponseView", "db-range=\"1e300\"", "'db-range': expected a number from 0.1 to 200"},
	    {"CResponseView", "db-range=\"1e7\"", "'db-range'"},
	    {"CResponseView", "frequency-range=\"20, 1e300\"", "'frequency-range'"},
	    {"CResponseView", "frequency-range=\"20000, 20\"", "'frequency-range'"},
	    {"CResponseView", "line-width=\"1e300\"", "'line-width'"},
	    {"CView", "size=\"30000, 30000\"", "'size': expected two numbers 'x, y' from 0 to 8192"},
	    {"CView", "size=\"3e9, 10\"", "'size'"},
	    {"CView", "origin=\"-1e300, 0\"", "'origin'"},
	    {"CSlider", "default-value=\"1e300\"", "'default-value'"},
	    {"CSlider", "min-value=\"-1e39\"", "'min-value'"},
	    {"CSlider", "zoom-factor=\"1e300\"", "'zoom-factor'"},
	    {"CSlider", "handle-size=\"1e9, 8\"", "'handle-size'"},
	    {"CSlider", "handle-offset=\"0, 1e300\"", "'handle-offset'"},
	    {"CSlider", "frame-width=\"-1\"", "'frame-width'"},
	    {"CTextLabel", "value-precision=\"1e10\"", "'value-precision'"},
	    {"CTextLabel", "text-inset=\"1e300, 0\"", "'text-inset'"},
	    {"CScaleView", "scale-values=\"" + manyValues (65) + "\"", "at most 64 numbers"},
	    {"CScaleView", "scale-max=\"1e300\"", "'scale-max'"},
	    {"CScaleView", "scale-inset=\"0, 1e300\"", "'scale-inset'"},
	};
	for (const Case& c : cases)
	{
		const std::string element = "<view class=\"" + c.className + "\" " + c.attribute + "/>";
		Built b (element);
		ASSERT_NE (b.first<CView> (), nullptr) << element << ": " << b.description.getError ();
		const auto& warnings = b.description.getWarnings ();
		ASSERT_EQ (warnings.size (), 1u) << element;
		EXPECT_NE (warnings[0].message.find (c.expected), std::string::npos) << warnings[0].message;
		EXPECT_EQ (warnings[0].line, lineOf (document (element), element)) << element;

		Built plain ("<view class=\"" + c.className + "\"/>");
		EXPECT_EQ (readBack (b), readBack (plain)) << element;
	}
}

TEST (UIDescriptionWarnings, TheOtherAttributesStillApplyAndEachProblemIsReportedOnce)
{
	const std::string path = writeFile (
	    "warnings.uidesc", document ("<view class=\"CSlider\" size=\"20, 90\" colour=\"ink\" zoom-factor=\"abc\" "
	                                 "wheel-inc-value=\"0.05\" back-color=\"ink\"/>"));
	testing::internal::CaptureStderr ();
	UIDescription d (path);
	ASSERT_TRUE (d.parse ()) << d.getError ();
	const auto warnings = d.getWarnings ();
	ASSERT_EQ (warnings.size (), 2u);
	// The editor builds the template each time it opens, and each editor reads the file anew.
	for (int open = 0; open < 2; ++open)
	{
		CView* root = d.createView ("view", nullptr);
		ASSERT_NE (root, nullptr);
		auto slider = dynamic_cast<CSlider*> (static_cast<CViewContainer*> (root)->getView (0));
		ASSERT_NE (slider, nullptr);
		EXPECT_EQ (slider->getViewSize (), CRect (0, 0, 20, 90));
		EXPECT_FLOAT_EQ (slider->getWheelInc (), 0.05f);
		EXPECT_EQ (slider->getBackColor (), CColor (0xff, 0xee, 0xdd));
		EXPECT_FLOAT_EQ (slider->getZoomFactor (), 10.f);
		root->forget ();
	}
	EXPECT_EQ (d.getWarnings (), warnings);
	UIDescription again (path);
	ASSERT_TRUE (again.parse ());
	EXPECT_EQ (again.getWarnings (), warnings);

	const std::string printed = testing::internal::GetCapturedStderr ();
	const std::string place = path + ":" + std::to_string (warnings[0].line) + ": warning: ";
	EXPECT_EQ (printed, place + warnings[0].message + "\n" + place + warnings[1].message + "\n");
}

TEST (UIDescriptionWarnings, ResourcesThatCannotBeReadAreLeftOutOrKeepTheirDefaults)
{
	UIDescription d (kDir + "/resources.uidesc");
	ASSERT_TRUE (d.parseString (
	    document ("<view class=\"CTextLabel\" font=\"f\" back-color=\"c\"/>",
	              "<bitmaps><bitmap name=\"b\" path=\"missing.png\"/><bitmap path=\"b.png\"/></bitmaps>\n"
	              "<colors><color name=\"c\" rgba=\"red\"/><color name=\"d\"/></colors>\n"
	              "<fonts><font name=\"f\" size=\"-3\" bold=\"yes\" weight=\"heavy\"/></fonts>\n"
	              "<control-tags><control-tag name=\"X\" tag=\"one\"/></control-tags>\n"),
	    kDir))
	    << d.getError ();
	EXPECT_EQ (d.getBitmap ("b"), nullptr);
	CColor color;
	EXPECT_FALSE (d.getColor ("c", color));
	EXPECT_FALSE (d.getColor ("d", color));
	ASSERT_NE (d.getFont ("f"), nullptr);
	EXPECT_EQ (d.getFont ("f")->getSize (), 12.);
	EXPECT_EQ (d.getFont ("f")->getStyle (), kNormalFace);
	EXPECT_EQ (d.getTagForName ("X"), -1);

	const std::pair<int, const char*> expected[] = {
	    {6, "bitmap 'b': cannot read PNG"},
	    {6, "<bitmap> without 'name'"},
	    {7, "bad value 'red' for attribute 'rgba'"},
	    {7, "colour 'd' without 'rgba' or 'rgb'"},
	    {8, "unknown attribute 'weight' for <font>"},
	    {8, "bad value '-3' for attribute 'size'"},
	    {8, "bad value 'yes' for attribute 'bold'"},
	    {9, "bad value 'one' for attribute 'tag'"},
	    {11, "bad value 'c' for attribute 'back-color'"},
	};
	const auto& warnings = d.getWarnings ();
	ASSERT_EQ (warnings.size (), std::size (expected));
	for (size_t i = 0; i < warnings.size (); ++i)
	{
		EXPECT_EQ (warnings[i].line, expected[i].first) << warnings[i].message;
		EXPECT_NE (warnings[i].message.find (expected[i].second), std::string::npos) << warnings[i].message;
	}
}

// A PNG file's signature and header with the given size, and no pixels.
void writePNGHeader (const std::string& path, uint32_t width, uint32_t height)
{
	std::string bytes ("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
	for (uint32_t v : {width, height})
		for (int shift = 24; shift >= 0; shift -= 8)
			bytes += static_cast<char> ((v >> shift) & 0xff);
	bytes += std::string ("\x08\x06\0\0\0\0\0\0\0", 9);
	std::ofstream (path, std::ios::binary) << bytes;
}

TEST (UIDescriptionWarnings, ResourcesAndTemplatesBeyondTheirBoundsAreRefused)
{
	writePNGHeader (kDir + "/huge.png", 32767, 32767);
	writePNGHeader (kDir + "/tall.png", 4, CBitmap::kMaxSide + 1);
	UIDescription d (kDir + "/bounds.uidesc");
	ASSERT_TRUE (d.parseString (
	    document ("", "<bitmaps><bitmap name=\"huge\" path=\"huge.png\"/><bitmap name=\"tall\" "
	                  "path=\"tall.png\"/></bitmaps>\n"
	                  "<fonts><font name=\"big\" size=\"1e300\"/><font name=\"tiny\" size=\"1e-300\"/></fonts>\n"
	                  "<template name=\"huge\" size=\"30000, 30000\"/><template name=\"wraps\" "
	                  "size=\"3e9, 100\"/>\n"),
	    kDir))
	    << d.getError ();
	EXPECT_EQ (d.getBitmap ("huge"), nullptr);
	EXPECT_EQ (d.getBitmap ("tall"), nullptr);
	EXPECT_EQ (d.getFont ("big")->getSize (), 12.);
	EXPECT_EQ (d.getFont ("tiny")->getSize (), 12.);
	CPoint size;
	EXPECT_FALSE (d.getTemplateSize ("huge", size));
	EXPECT_FALSE (d.getTemplateSize ("wraps", size));
	EXPECT_TRUE (d.getTemplateSize ("view", size));

	const std::pair<int, const char*> expected[] = {
	    {6, "is 32767 x 32767 pixels, larger than 16384 x 16384"},
	    {6, "is 4 x 16385 pixels"},
	    {7, "bad value '1e300' for attribute 'size'"},
	    {7, "bad value '1e-300' for attribute 'size'"},
	    {8, "bad value '30000, 30000' for attribute 'size'"},
	    {8, "bad value '3e9, 100' for attribute 'size'"},
	};
	const auto& warnings = d.getWarnings ();
	ASSERT_EQ (warnings.size (), std::size (expected));
	for (size_t i = 0; i < warnings.size (); ++i)
	{
		EXPECT_EQ (warnings[i].line, expected[i].first) << warnings[i].message;
		EXPECT_NE (warnings[i].message.find (expected[i].second), std::string::npos) << warnings[i].message;
	}
}

// The deepest description the reader passes builds, draws and goes, in the test's own stack.
TEST (UIDescription, ViewsNestedToTheLimitBuildDrawAndGo)
{
	// The document's root and the template take two of the 256 levels.
	UIDescription d (kDir + "/deep.uidesc");
	ASSERT_TRUE (d.parseString (nestedViews (Platform::kMaxXmlDepth - 2), kDir)) << d.getError ();
	CView* view = d.createView ("view", nullptr);
	ASSERT_NE (view, nullptr) << d.getError ();
	auto frame = new CFrame (CRect (0, 0, 200, 100));
	frame->addView (view);
	auto image = frame->renderToImage ();
	ASSERT_TRUE (image) << "cannot draw offscreen";
	EXPECT_EQ (pixelAt (image, 50, 25), 0xff102030u) << "the views' background";
	frame->forget ();
}

//------------------------------------------------------------------------------------------------
// Controllers

struct Log
{
	std::vector<std::string> lines;
};

// A controller that logs what the loader asks of it and can take a label as view listener the way
// an about box does.
struct TestController : IController, ViewListenerAdapter
{
	std::string name;
	Log& log;
	CTextLabel* label {nullptr};
	bool makeSub {true};
	bool throwOnVerify {false};

	TestController (const std::string& n, Log& l) : name (n), log (l) {}
	~TestController () override
	{
		log.lines.push_back (name + " destroyed" + (label ? " holding a label" : ""));
		if (label)
			label->unregisterViewListener (this);
	}
	void valueChanged (CControl* c) override { log.lines.push_back (name + " value " + std::to_string (c->getTag ())); }
	int32_t getTagForName (UTF8StringPtr tagName, int32_t registered) const override
	{
		log.lines.push_back (name + " tag " + tagName + "=" + std::to_string (registered));
		return registered;
	}
	IControlListener* getControlListener (UTF8StringPtr) override { return this; }
	CView* verifyView (CView* view, const UIAttributes& attributes, const IUIDescription*) override
	{
		if (throwOnVerify)
			throw std::runtime_error ("controller failed");
		const std::string* title = attributes.getAttributeValue ("title");
		log.lines.push_back (name + " verify " + (title ? *title : *attributes.getAttributeValue ("class")));
		if (auto l = dynamic_cast<CTextLabel*> (view))
		{
			label = l;
			l->registerViewListener (this);
		}
		if (title && *title == "drop")
			return nullptr;
		return view;
	}
	IController* createSubController (UTF8StringPtr subName, const IUIDescription*) override
	{
		log.lines.push_back (name + " sub " + subName);
		if (!makeSub || std::string (subName) != "Sub")
			return nullptr;
		return new TestController ("sub", log);
	}
	void viewWillDelete (CView* view) override
	{
		log.lines.push_back (name + " forgets the label");
		if (view == label)
		{
			label->unregisterViewListener (this);
			label = nullptr;
		}
	}
};

const char* const kSubTemplate =
    "<view class=\"CTextLabel\" size=\"10, 10\" title=\"outside\"/>"
    "<view class=\"CViewContainer\" size=\"100, 50\" sub-controller=\"Sub\">"
    "  <view class=\"CTextLabel\" size=\"10, 10\" title=\"label\"/>"
    "  <view class=\"COnOffButton\" size=\"10, 10\" title=\"button\" control-tag=\"Band1\"/>"
    "</view>";

TEST (UIDescriptionControllers, SubControllerTakesOverInsideItsViewAndDiesAfterIt)
{
	Log log;
	TestController top ("top", log);
	UIDescription d (kDir + "/sub.uidesc");
	ASSERT_TRUE (d.parseString (document (kSubTemplate), kDir)) << d.getError ();
	CView* root = d.createView ("view", &top);
	ASSERT_NE (root, nullptr);
	EXPECT_EQ (log.lines, (std::vector<std::string> {"top verify outside", "top sub Sub", "sub verify label",
	                                                 "sub tag Band1=1", "sub verify button",
	                                                 "sub verify CViewContainer", "top verify CViewContainer"}));
	auto named = static_cast<CViewContainer*> (static_cast<CViewContainer*> (root)->getView (1));
	ASSERT_NE (named->getController (), nullptr);
	auto button = static_cast<COnOffButton*> (named->getView (1));
	EXPECT_EQ (button->getListener (), named->getController ());

	log.lines.clear ();
	CPoint p (5, 5);
	button->onMouseDown (p, kLButton);
	EXPECT_EQ (log.lines, (std::vector<std::string> {"sub value 1"}));

	// Closing: the label goes first (the sub-controller forgets it), then the sub-controller.
	log.lines.clear ();
	root->forget ();
	EXPECT_EQ (log.lines,
	           (std::vector<std::string> {"sub forgets the label", "sub destroyed", "top forgets the label"}));
}

TEST (UIDescriptionControllers, RemovingTheLabelFirstLeavesNothingDangling)
{
	Log log;
	TestController top ("top", log);
	UIDescription d (kDir + "/sub.uidesc");
	ASSERT_TRUE (d.parseString (document (kSubTemplate), kDir));
	auto root = static_cast<CViewContainer*> (d.createView ("view", &top));
	ASSERT_NE (root, nullptr);
	auto named = static_cast<CViewContainer*> (root->getView (1));
	named->removeView (named->getView (0));
	EXPECT_EQ (log.lines.back (), "sub forgets the label");
	log.lines.clear ();
	root->forget ();
	EXPECT_EQ (log.lines, (std::vector<std::string> {"sub destroyed", "top forgets the label"}));
}

TEST (UIDescriptionControllers, EachBuildAsksAgainAndNoSubMeansTheOuterController)
{
	Log log;
	TestController top ("top", log);
	UIDescription d (kDir + "/sub.uidesc");
	ASSERT_TRUE (d.parseString (document (kSubTemplate), kDir));
	CView* first = d.createView ("view", &top);
	CView* second = d.createView ("view", &top);
	ASSERT_TRUE (first && second);
	auto sub1 = static_cast<CViewContainer*> (first)->getView (1)->getController ();
	auto sub2 = static_cast<CViewContainer*> (second)->getView (1)->getController ();
	EXPECT_TRUE (sub1 && sub2 && sub1 != sub2);
	first->forget ();
	second->forget ();

	top.makeSub = false;
	log.lines.clear ();
	CView* plain = d.createView ("view", &top);
	ASSERT_NE (plain, nullptr);
	EXPECT_EQ (static_cast<CViewContainer*> (plain)->getView (1)->getController (), nullptr);
	EXPECT_EQ (log.lines[2], "top verify label");
	plain->forget ();
}

TEST (UIDescriptionControllers, VerifyViewMayDropAViewAndFailuresDoNotEscape)
{
	Log log;
	TestController top ("top", log);
	UIDescription d (kDir + "/drop.uidesc");
	ASSERT_TRUE (d.parseString (document ("<view class=\"CTextLabel\" size=\"10, 10\" title=\"drop\"/>"
	                                      "<view class=\"CTextLabel\" size=\"10, 10\" title=\"keep\"/>"),
	                            kDir));
	auto root = static_cast<CViewContainer*> (d.createView ("view", &top));
	ASSERT_NE (root, nullptr);
	ASSERT_EQ (root->getNbViews (), 1u);
	EXPECT_EQ (static_cast<CTextLabel*> (root->getView (0))->getText (), "keep");
	root->forget ();

	top.throwOnVerify = true;
	std::string error;
	EXPECT_EQ (d.createView ("view", &top, &error), nullptr);
	EXPECT_NE (error.find ("controller failed"), std::string::npos);
}

} // namespace
