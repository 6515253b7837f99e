// The XML reader on Linux: expat, without namespace processing (a prefixed name is passed on as
// written), over the whole document in one call.
#include "../xmlreader.h"

#include <expat.h>

#include <climits>
#include <exception>
#include <memory>
#include <new>

namespace VSTGUI {
namespace Platform {
namespace {

struct Session
{
	XML_Parser parser;
	IXmlHandler& handler;
	// An exception from the handler: expat is stopped and the exception goes on once expat is
	// freed, rather than through expat's C frames.
	std::exception_ptr failure;
	bool doctype {false};
	int depth {0};
	bool tooDeep {false};
};

// Expat may still deliver an event that was under way when it was stopped; it is not passed on.
void stopWith (Session& session, std::exception_ptr failure)
{
	session.failure = failure;
	XML_StopParser (session.parser, XML_FALSE);
}

void XMLCALL onStart (void* data, const XML_Char* name, const XML_Char** atts)
{
	auto& session = *static_cast<Session*> (data);
	if (session.failure || session.doctype || session.tooDeep)
		return;
	if (++session.depth > kMaxXmlDepth)
	{
		session.tooDeep = true;
		XML_StopParser (session.parser, XML_FALSE);
		return;
	}
	try
	{
		XmlAttributes attributes;
		for (int i = 0; atts[i]; i += 2)
			attributes.emplace_back (atts[i], atts[i + 1]);
		session.handler.startElement (name, attributes, static_cast<int> (XML_GetCurrentLineNumber (session.parser)));
	}
	catch (...)
	{
		stopWith (session, std::current_exception ());
	}
}

void XMLCALL onEnd (void* data, const XML_Char* name)
{
	auto& session = *static_cast<Session*> (data);
	if (session.failure || session.doctype || session.tooDeep)
		return;
	--session.depth;
	try
	{
		session.handler.endElement (name);
	}
	catch (...)
	{
		stopWith (session, std::current_exception ());
	}
}

// XmlLite refuses a document type declaration; expat is held to the same.
void XMLCALL onDoctype (void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
	auto& session = *static_cast<Session*> (data);
	session.doctype = true;
	XML_StopParser (session.parser, XML_FALSE);
}

} // namespace

bool parseXml (const std::string& utf8, IXmlHandler& handler, XmlParseError* error)
{
	// Expat takes the length as an int.
	if (utf8.size () > static_cast<size_t> (INT_MAX))
	{
		if (error)
			*error = {"document too large", 1};
		return false;
	}
	std::unique_ptr<XML_ParserStruct, void (*) (XML_Parser)> parser (XML_ParserCreate ("UTF-8"), XML_ParserFree);
	if (!parser)
		throw std::bad_alloc ();
	Session session {parser.get (), handler, nullptr};
	XML_SetUserData (parser.get (), &session);
	XML_SetElementHandler (parser.get (), onStart, onEnd);
	XML_SetStartDoctypeDeclHandler (parser.get (), onDoctype);
	const bool ok =
	    XML_Parse (parser.get (), utf8.data (), static_cast<int> (utf8.size ()), XML_TRUE) != XML_STATUS_ERROR;
	if (session.failure)
		std::rethrow_exception (session.failure);
	if (!ok && error)
	{
		error->message = session.doctype   ? "document type declaration not allowed"
		                 : session.tooDeep ? kXmlTooDeepMessage
		                                   : XML_ErrorString (XML_GetErrorCode (parser.get ()));
		error->line = static_cast<int> (XML_GetCurrentLineNumber (parser.get ()));
	}
	return ok;
}

} // namespace Platform
} // namespace VSTGUI
