#include "vstguibase.h"

#include <cstdio>
#include <cstdlib>

namespace VSTGUI {
namespace {
AssertionHandler& assertionHandler ()
{
	static AssertionHandler handler;
	return handler;
}
} // namespace

AssertionHandler setAssertionHandler (AssertionHandler handler)
{
	AssertionHandler previous = std::move (assertionHandler ());
	assertionHandler () = std::move (handler);
	return previous;
}

void doAssert (const char* file, int line, const char* text)
{
	if (auto& handler = assertionHandler ())
	{
		handler (file, line, text);
		return;
	}
#ifndef NDEBUG
	std::fprintf (stderr, "%s:%d: assertion failed: %s\n", file, line, text);
	std::abort ();
#endif
}

} // namespace VSTGUI
