// The XML reader under the UI description loader, on whichever platform this is built for: the
// same documents give the same elements, attributes and lines, and the same faults the same lines,
// with expat (Linux) and XmlLite (Windows).
#include "platform/xmlreader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace VSTGUI::Platform;

namespace {

// Writes each event as a line of text: "start name (line N) [attr="value"]...", "end name".
struct Recorder : IXmlHandler
{
	std::vector<std::string> events;

	void startElement (const std::string& name, const XmlAttributes& attributes, int line) override
	{
		std::string event = "start " + name + " (line " + std::to_string (line) + ")";
		for (const auto& a : attributes)
			event += " [" + a.first + "=\"" + a.second + "\"]";
		events.push_back (event);
	}
	void endElement (const std::string& name) override { events.push_back ("end " + name); }
};

TEST (XmlReader, WellFormedDocumentsGiveTheirElementsInOrder)
{
	struct Case
	{
		const char* what;
		std::string text;
		std::vector<std::string> events;
	};
	const Case cases[] = {
	    {"declaration, comments, nesting, empty elements, attributes in document order",
	     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	     "<!-- before -->\n"
	     "<root version=\"1\" b='2' a=\"3\">\n"
	     "  <group name=\"g\">\n"
	     "    <item/>\n"
	     "    <item a=\"1\"></item>\n"
	     "  </group>\n"
	     "  <!-- inside -->\n"
	     "  <empty />\n"
	     "</root>\n"
	     "<!-- after -->\n",
	     {"start root (line 3) [version=\"1\"] [b=\"2\"] [a=\"3\"]", "start group (line 4) [name=\"g\"]",
	      "start item (line 5)", "end item", "start item (line 6) [a=\"1\"]", "end item", "end group",
	      "start empty (line 9)", "end empty", "end root"}},
	    {"entity and character references in values",
	     "<a text=\"x &amp; y &lt;z&gt; &quot;q&quot; &apos;s&apos;\" code=\"&#65;&#x42;&#x20AC;\"/>",
	     {"start a (line 1) [text=\"x & y <z> \"q\" 's'\"] [code=\"AB€\"]", "end a"}},
	    {"UTF-8 beyond ASCII in names and values, of two, three and four bytes",
	     "<größe title=\"Höhe ±6 dB — 𝄞\"/>",
	     {"start größe (line 1) [title=\"Höhe ±6 dB — 𝄞\"]", "end größe"}},
	    {"a start tag over several lines is at the line of its '<', after leading white space",
	     "\n\n<a\n  x=\"1\"\n  y=\"2\">\n<b\n/></a>",
	     {"start a (line 3) [x=\"1\"] [y=\"2\"]", "start b (line 6)", "end b", "end a"}},
	    {"Windows and old Mac OS line ends count once",
	     "<a>\r\n<b/>\r\n\r\n<c/>\r<d/>\r\n</a>\r\n",
	     {"start a (line 1)", "start b (line 2)", "end b", "start c (line 4)", "end c", "start d (line 5)", "end d",
	      "end a"}},
	    {"a byte order mark before the declaration",
	     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>",
	     {"start a (line 2)", "end a"}},
	    {"text, CDATA and processing instructions are passed over",
	     "<a>text<![CDATA[<b/>]]><?pi data?>\n<c>more</c></a>",
	     {"start a (line 1)", "start c (line 2)", "end c", "end a"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		Recorder recorder;
		XmlParseError error;
		EXPECT_TRUE (parseXml (c.text, recorder, &error)) << error.message << " at line " << error.line;
		EXPECT_EQ (recorder.events, c.events);
	}
}

TEST (XmlReader, MalformedDocumentsAreRefusedAtTheirLine)
{
	struct Case
	{
		const char* what;
		std::string text;
		int line;
	};
	const Case cases[] = {
	    {"mismatched end tag", "<a>\n<b>\n</c>\n</a>", 3},
	    {"unclosed element", "<a>\n<b>\n</b>", 3},
	    {"unclosed elements, Windows line ends", "<a>\r\n<b>\r\n", 3},
	    {"the input ends after a start tag", "<a>\n<b>", 2},
	    {"attribute value without quotes", "<a>\n<b x=1/>\n</a>", 2},
	    {"attribute value with mismatched quotes", "<a>\n\n<b x=\"1'/>", 3},
	    {"'<' in an attribute value", "<a>\n<b x=\"<\"/></a>", 2},
	    {"duplicate attribute", "<a\n x='1' x='2'/>", 2},
	    {"undefined entity", "<a>\n<b x='&bogus;'/></a>", 2},
	    {"garbage", "not xml", 1},
	    {"garbage after blank lines", "\n\n  garbage", 3},
	    {"empty input", "", 1},
	    {"only a byte order mark", "\xEF\xBB\xBF", 1},
	    {"only white space", "\n\n", 3},
	    {"text after the root element", "<a/>\n\ntext", 3},
	    {"a second root element", "<a/>\n<b/>", 2},
	    {"a document type declaration", "<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<a/>", 2},
	    {"bytes that are not UTF-8", "<a>\n<b x=\"\xFF\"/></a>", 2},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		Recorder recorder;
		XmlParseError error;
		EXPECT_FALSE (parseXml (c.text, recorder, &error));
		EXPECT_EQ (error.line, c.line) << error.message;
		EXPECT_FALSE (error.message.empty ());
		EXPECT_FALSE (parseXml (c.text, recorder, nullptr)) << "without a place for the error";
	}
}

TEST (XmlReader, AnInputThatEndsInsideElementsPassesWhatCameBeforeOnce)
{
	const std::pair<std::string, std::vector<std::string>> cases[] = {
	    {"<a>\n<b>", {"start a (line 1)", "start b (line 2)"}},
	    {"<a>\r\n<b>\r\n", {"start a (line 1)", "start b (line 2)"}},
	    {"<a>\n<b>\n</b>", {"start a (line 1)", "start b (line 2)", "end b"}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE (c.first);
		Recorder recorder;
		EXPECT_FALSE (parseXml (c.first, recorder, nullptr));
		EXPECT_EQ (recorder.events, c.second);
	}
}

TEST (XmlReader, AnExceptionFromTheHandlerLeavesTheParse)
{
	struct Throwing : Recorder
	{
		void startElement (const std::string& name, const XmlAttributes& attributes, int line) override
		{
			if (name == "stop")
				throw std::runtime_error ("stopped at line " + std::to_string (line));
			Recorder::startElement (name, attributes, line);
		}
	};
	const std::string text = "<a>\n<b/>\n<stop/>\n<c/>\n</a>";
	Throwing handler;
	try
	{
		parseXml (text, handler, nullptr);
		ADD_FAILURE () << "the handler's exception did not come out";
	}
	catch (const std::runtime_error& e)
	{
		EXPECT_STREQ (e.what (), "stopped at line 3");
	}
	EXPECT_EQ (handler.events, (std::vector<std::string> {"start a (line 1)", "start b (line 2)", "end b"}))
	    << "nothing after the exception";

	// A parse after that goes as usual.
	Recorder recorder;
	EXPECT_TRUE (parseXml ("<a/>", recorder, nullptr));
	EXPECT_EQ (recorder.events, (std::vector<std::string> {"start a (line 1)", "end a"}));
}

// Elements nested `depth` deep, one start tag per line (the element at depth d is on line d), with
// `inner` inside the deepest; closed or, for an input cut short, left open.
std::string nested (int depth, bool closed = true, const std::string& inner = "")
{
	std::string text;
	for (int d = 0; d < depth; ++d)
		text += "<e>\n";
	text += inner;
	if (closed)
		for (int d = 0; d < depth; ++d)
			text += "</e>";
	return text;
}

TEST (XmlReader, ElementsNestDownTo256AndNoDeeperOnEitherPlatform)
{
	Recorder recorder;
	XmlParseError error;
	EXPECT_TRUE (parseXml (nested (kMaxXmlDepth), recorder, &error)) << error.message;
	EXPECT_EQ (recorder.events.size (), 2u * kMaxXmlDepth);

	const std::pair<const char*, std::string> refused[] = {
	    {"one level deeper", nested (kMaxXmlDepth + 1)},
	    {"an empty element one level deeper", nested (kMaxXmlDepth, true, "<e/>")},
	    {"30000 levels", nested (30000)},
	    {"30000 levels, cut short", nested (30000, false)},
	};
	for (const auto& c : refused)
	{
		SCOPED_TRACE (c.first);
		Recorder deep;
		EXPECT_FALSE (parseXml (c.second, deep, &error));
		EXPECT_EQ (error.message, kXmlTooDeepMessage);
		EXPECT_EQ (error.line, kMaxXmlDepth + 1);
		EXPECT_EQ (deep.events.size (), size_t (kMaxXmlDepth)) << "the elements above the limit, each once";
	}
}

} // namespace
