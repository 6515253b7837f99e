// Puts the process in a locale whose C library writes and reads a decimal comma (German), as GTK
// and Qt hosts do with the user's locale at start-up, and back to the previous one at the end.
// A test that needs it fails when the system has no such locale: it must not pass untested.
//
//   QXTest::CommaLocale comma;
//   ASSERT_TRUE (comma.active ()) << comma.problem ();
#pragma once

#include <clocale>
#include <cstdio>
#include <string>

namespace QXTest {

class CommaLocale
{
public:
	CommaLocale ()
	{
		if (const char* current = std::setlocale (LC_ALL, nullptr))
			previous = current;
		for (const char* name : kNames)
		{
			if (!std::setlocale (LC_ALL, name))
				continue;
			char text[16];
			std::snprintf (text, sizeof text, "%.2f", -1.5);
			if (std::string (text) == "-1,50")
			{
				chosen = name;
				return;
			}
		}
		std::setlocale (LC_ALL, previous.c_str ());
	}
	~CommaLocale () { std::setlocale (LC_ALL, previous.c_str ()); }
	CommaLocale (const CommaLocale&) = delete;
	CommaLocale& operator= (const CommaLocale&) = delete;

	bool active () const { return !chosen.empty (); }
	// The name it set, e.g. "de_DE.UTF-8".
	const std::string& name () const { return chosen; }
	std::string problem () const
	{
#if defined(_WIN32)
		return "the C runtime has no German locale (\"German\", \"de-DE\") that writes a decimal comma";
#else
		return "the system has no locale de_DE.UTF-8 that writes a decimal comma; make it with "
		       "'localedef -i de_DE -f UTF-8 de_DE.UTF-8' (package locales; scripts/test.sh does this)";
#endif
	}

private:
#if defined(_WIN32)
	static constexpr const char* kNames[] = {"German", "de-DE", "German_Germany.1252", "de_DE"};
#else
	static constexpr const char* kNames[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
#endif
	std::string previous {"C"};
	std::string chosen;
};

} // namespace QXTest
