// The XML reader on Windows: XmlLite's pull reader over the document in memory, read as UTF-8 and
// turned into the handler's events. XmlLite gives names and values in UTF-16; they are passed on in
// UTF-8.
//
// A few faults are also checked here, so that documents fare as with expat under Wine's XmlLite too
// (8.0 lets them pass): bytes that are not UTF-8, an attribute given twice, elements still open at
// the end of the input.
#include "../xmlreader.h"

#include <windows.h>
#include <wrl/client.h>
#include <shlwapi.h>
#include <xmllite.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace VSTGUI {
namespace Platform {
namespace {

using Microsoft::WRL::ComPtr;

void check (HRESULT result, const char* what)
{
	if (FAILED (result))
	{
		char text[96];
		std::snprintf (text, sizeof (text), "cannot set up the XML reader (%s: 0x%08lx)", what,
		               static_cast<unsigned long> (result));
		throw std::runtime_error (text);
	}
}

std::string utf8 (const WCHAR* text, UINT length)
{
	if (length == 0)
		return {};
	const int size = ::WideCharToMultiByte (CP_UTF8, 0, text, static_cast<int> (length), nullptr, 0, nullptr, nullptr);
	std::string result (static_cast<size_t> (size), '\0');
	::WideCharToMultiByte (CP_UTF8, 0, text, static_cast<int> (length), result.data (), size, nullptr, nullptr);
	return result;
}

// The reader's current node's (element's or attribute's) name, as written, and value.
std::string currentName (IXmlReader& reader)
{
	const WCHAR* text = nullptr;
	UINT length = 0;
	check (reader.GetQualifiedName (&text, &length), "name");
	return utf8 (text, length);
}

std::string currentValue (IXmlReader& reader)
{
	const WCHAR* text = nullptr;
	UINT length = 0;
	check (reader.GetValue (&text, &length), "value");
	return utf8 (text, length);
}

// Where the reader's current node starts: line and column, counted from 1.
struct Position
{
	UINT line {1};
	UINT column {1};
	bool isBefore (const Position& o) const { return line < o.line || (line == o.line && column < o.column); }
};

Position currentPosition (IXmlReader& reader)
{
	Position p;
	if (FAILED (reader.GetLineNumber (&p.line)) || p.line == 0)
		p.line = 1;
	if (FAILED (reader.GetLinePosition (&p.column)))
		p.column = 1;
	return p;
}

// The document's lines as XML counts them (a line ends at "\r\n", "\r" or "\n"): the last one, where
// a fault at the end of the input is, and the first one that is not UTF-8 (0 when there is none).
struct Lines
{
	int last {1};
	int firstNotUtf8 {0};
};

Lines scanLines (const std::string& text)
{
	Lines lines;
	size_t start = 0;
	for (;;)
	{
		// A line break's bytes never occur inside a UTF-8 sequence: each line is checked apart.
		const size_t end = text.find_first_of ("\r\n", start);
		const size_t stop = end == std::string::npos ? text.size () : end;
		if (!lines.firstNotUtf8 && stop > start &&
		    ::MultiByteToWideChar (CP_UTF8, MB_ERR_INVALID_CHARS, text.data () + start, static_cast<int> (stop - start),
		                           nullptr, 0) == 0)
			lines.firstNotUtf8 = lines.last;
		if (end == std::string::npos)
			return lines;
		start = end + (text.compare (end, 2, "\r\n") == 0 ? 2 : 1);
		++lines.last;
	}
}

// XmlLite's faults, the common ones in a few words, the others by their code.
std::string describe (HRESULT result)
{
	struct Known
	{
		uint32_t code;
		const char* text;
	};
	static const Known known[] = {
	    {MX_E_INPUTEND, "unexpected end of input"},
	    {MX_E_ENCODING, "unrecognised encoding"},
	    {WC_E_ELEMENTMATCH, "mismatched end tag"},
	    {WC_E_UNIQUEATTRIBUTE, "duplicate attribute"},
	    {WC_E_QUOTE, "quote expected"},
	    {WC_E_EQUAL, "'=' expected"},
	    {WC_E_GREATERTHAN, "'>' expected"},
	    {WC_E_WHITESPACE, "white space expected"},
	    {WC_E_LESSTHAN, "'<' in an attribute value"},
	    {WC_E_SEMICOLON, "';' expected"},
	    {WC_E_UNDECLAREDENTITY, "undefined entity"},
	    {WC_E_XMLCHARACTER, "invalid character"},
	    {WC_E_NAMECHARACTER, "invalid character in a name"},
	    {WC_E_SYNTAX, "syntax error"},
	    {WC_E_DTDPROHIBITED, "document type declaration not allowed"},
	    {SC_E_MAXELEMENTDEPTH, kXmlTooDeepMessage},
	};
	for (const Known& k : known)
		if (k.code == static_cast<uint32_t> (result))
			return k.text;
	char text[32];
	std::snprintf (text, sizeof (text), "XML error 0x%08lx", static_cast<unsigned long> (result));
	return text;
}

bool fail (XmlParseError* error, const std::string& message, int line)
{
	if (error)
		*error = {message, line};
	return false;
}

} // namespace

bool parseXml (const std::string& document, IXmlHandler& handler, XmlParseError* error)
{
	// Lengths go to Windows as int.
	if (document.size () > static_cast<size_t> (INT_MAX) - 3)
		return fail (error, "document too large", 1);
	const Lines lines = scanLines (document);
	if (lines.firstNotUtf8)
		return fail (error, "invalid UTF-8", lines.firstNotUtf8);

	// Given with a byte order mark: Wine's XmlLite reads nothing from a document that starts with
	// white space without one. The mark is no part of the text and moves no line. (Wine's fails an
	// assertion on a mark with nothing after it: an empty document goes no further.)
	static const char kByteOrderMark[] = "\xEF\xBB\xBF";
	const bool marked = document.compare (0, 3, kByteOrderMark) == 0;
	if (document.size () == (marked ? 3u : 0u))
		return fail (error, "no element found", 1);
	const std::string text = marked ? std::string () : kByteOrderMark + document;
	const std::string& input = marked ? document : text;
	ComPtr<IStream> stream;
	stream.Attach (
	    ::SHCreateMemStream (reinterpret_cast<const BYTE*> (input.data ()), static_cast<UINT> (input.size ())));
	if (!stream)
		throw std::bad_alloc ();
	// Read as UTF-8 whatever an XML declaration names, as expat does.
	ComPtr<IUnknown> readerInput;
	check (::CreateXmlReaderInputWithEncodingName (stream.Get (), nullptr, L"utf-8", FALSE, nullptr,
	                                               readerInput.GetAddressOf ()),
	       "input");
	ComPtr<IXmlReader> reader;
	check (::CreateXmlReader (__uuidof(IXmlReader), reinterpret_cast<void**> (reader.GetAddressOf ()), nullptr),
	       "reader");
	// Refusing a document type declaration is XmlLite's default; said here so that it stays so.
	check (reader->SetProperty (XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit), "no DTD");
	// The depth is checked below, with the same message and line as on Linux; XmlLite's own limit
	// (256 by default) is set one beyond it so that the deeper element reaches that check.
	reader->SetProperty (XmlReaderProperty_MaxElementDepth, kMaxXmlDepth + 1);
	check (reader->SetInput (readerInput.Get ()), "input");

	// Each node takes at least one byte of the input, and each element's start or end lies after the
	// one before. Wine's XmlLite breaks both at the end of an input with elements still open: it
	// reads the same node again and again, or ends the elements at their starts.
	size_t reads = 0;
	Position previous {0, 0};
	bool stalled = false;
	int depth = 0;
	bool sawRoot = false;
	XmlNodeType type = XmlNodeType_None;
	HRESULT result;
	while ((result = reader->Read (&type)) == S_OK)
	{
		if (++reads > input.size ())
		{
			stalled = true;
			break;
		}
		if (type != XmlNodeType_Element && type != XmlNodeType_EndElement)
			continue;
		// An element's position and emptiness belong to the element node: asked before moving to
		// the attributes.
		const Position at = currentPosition (*reader.Get ());
		if (!previous.isBefore (at))
		{
			stalled = true;
			break;
		}
		previous = at;
		if (type == XmlNodeType_EndElement)
		{
			--depth;
			handler.endElement (currentName (*reader.Get ()));
			continue;
		}
		const bool empty = reader->IsEmptyElement ();
		const std::string name = currentName (*reader.Get ());
		XmlAttributes attributes;
		for (HRESULT more = reader->MoveToFirstAttribute (); more == S_OK; more = reader->MoveToNextAttribute ())
		{
			std::string attribute = currentName (*reader.Get ());
			for (const auto& a : attributes)
				if (a.first == attribute)
					return fail (error, "duplicate attribute",
					             static_cast<int> (currentPosition (*reader.Get ()).line));
			attributes.emplace_back (std::move (attribute), currentValue (*reader.Get ()));
		}
		check (reader->MoveToElement (), "element");
		if (depth + 1 > kMaxXmlDepth)
			return fail (error, kXmlTooDeepMessage, static_cast<int> (at.line));
		sawRoot = true;
		handler.startElement (name, attributes, static_cast<int> (at.line));
		if (empty)
			handler.endElement (name);
		else
			++depth;
	}
	// Faults at the end of the input are on its last line.
	const HRESULT inputEnd = static_cast<HRESULT> (MX_E_INPUTEND);
	if (stalled || result == inputEnd || (result == S_FALSE && depth > 0))
		return fail (error, depth > 0 ? "unclosed element" : describe (inputEnd), lines.last);
	if (FAILED (result))
		return fail (error, describe (result), static_cast<int> (currentPosition (*reader.Get ()).line));
	if (!sawRoot)
		return fail (error, "no element found", lines.last);
	return true;
}

} // namespace Platform
} // namespace VSTGUI
