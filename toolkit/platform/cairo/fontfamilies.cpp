// Font families through fontconfig: a family the system lacks falls back to the interface font
// (what fontconfig gives for "sans-serif"), so that text always draws in a real face.
#include "../graphics.h"

#include <cairo/cairo.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>

namespace VSTGUI {
namespace Platform {
namespace {

// The family fontconfig picks for the name, empty when it picks none.
std::string matchedFamily (const std::string& family)
{
	std::string result;
	FcPattern* pattern = FcNameParse (reinterpret_cast<const FcChar8*> (""));
	if (!pattern)
		return result;
	FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family.c_str ()));
	FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
	FcDefaultSubstitute (pattern);
	FcResult matchResult = FcResultNoMatch;
	if (FcPattern* match = FcFontMatch (nullptr, pattern, &matchResult))
	{
		FcChar8* name = nullptr;
		if (FcPatternGetString (match, FC_FAMILY, 0, &name) == FcResultMatch && name)
			result = reinterpret_cast<const char*> (name);
		FcPatternDestroy (match);
	}
	FcPatternDestroy (pattern);
	return result;
}

bool sameFamily (const std::string& a, const std::string& b)
{
	return FcStrCmpIgnoreCase (reinterpret_cast<const FcChar8*> (a.c_str ()),
	                           reinterpret_cast<const FcChar8*> (b.c_str ())) == 0;
}

} // namespace

std::string resolveFontFamily (const std::string& wanted)
{
	static std::mutex mutex;
	static std::map<std::string, std::string> resolved;
	std::lock_guard<std::mutex> lock (mutex);
	auto it = resolved.find (wanted);
	if (it != resolved.end ())
		return it->second;
	std::string family = wanted;
	const std::string match = wanted.empty () ? std::string () : matchedFamily (wanted);
	if (match.empty () || !sameFamily (match, wanted))
	{
		family = matchedFamily ("sans-serif");
		if (family.empty ())
			family = wanted;
	}
	// A description names a handful of families; the names are remembered up to a bound, so that
	// descriptions naming ever new ones cannot grow the table without end.
	constexpr size_t kMaxRemembered = 256;
	if (resolved.size () < kMaxRemembered)
		resolved.emplace (wanted, family);
	return family;
}

void releaseGraphicsCaches ()
{
	cairo_debug_reset_static_data ();
	FcFini ();
}

} // namespace Platform
} // namespace VSTGUI
