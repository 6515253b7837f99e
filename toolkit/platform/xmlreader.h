// The seam through which the UI description is read: the platform's XML parser (expat on Linux,
// XmlLite on Windows; one of platform/expat and platform/win32 is built). Both sides give the same
// elements, attributes and line numbers for a document, and reject the same documents at the same
// line.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VSTGUI {
namespace Platform {

// An element's attributes in document order: names and values in UTF-8, references replaced.
using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

// How deep elements may nest (the root element is at depth 1). A deeper element fails the parse
// at its line with kXmlTooDeepMessage, so that what reads the tree may recurse over it.
constexpr int kMaxXmlDepth = 256;
constexpr const char* kXmlTooDeepMessage = "elements nested deeper than 256";

// Receives a document's elements in document order: each element's start (with the line of its '<',
// counted from 1), then its children, then its end. An empty element (<a/>) is a start and an end.
// Text, comments and processing instructions are not passed on. An exception thrown here ends the
// parse and leaves parseXml.
class IXmlHandler
{
public:
	virtual ~IXmlHandler () = default;
	virtual void startElement (const std::string& name, const XmlAttributes& attributes, int line) = 0;
	virtual void endElement (const std::string& name) = 0;
};

struct XmlParseError
{
	std::string message; // a few words from the parser
	int line {0};        // where the parser found the fault, counted from 1
};

// Parses a whole document in UTF-8. True when it is well-formed; otherwise false with the error (when
// given), and the handler may have seen some of the elements before the fault, each once. A document
// type declaration is refused (no entities beyond XML's own), and so is an element nested deeper than
// kMaxXmlDepth. Throws only when the parser cannot be
// set up.
bool parseXml (const std::string& utf8, IXmlHandler& handler, XmlParseError* error);

} // namespace Platform
} // namespace VSTGUI
