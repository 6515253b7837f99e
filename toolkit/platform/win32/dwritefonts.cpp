// Font families and text formats through DirectWrite's system font collection. DirectWrite draws
// nothing for a family the collection lacks (Wine has no fallback there), so a missing family falls
// back to the interface font, else to the first text font the system lists.
#include "../../lib/cfont.h"
#include "d2dfactories.h"

#include <map>
#include <mutex>
#include <tuple>

namespace VSTGUI {
namespace Platform {
namespace {

// Both maps share the one mutex. families maps a requested family name to the name actually used;
// fonts is keyed by the requested name (not the resolved one), the size and the style bits, so two
// names that resolve to the same family get separate entries.
struct FontCaches
{
	std::mutex mutex;
	std::map<std::string, std::string> families;
	std::map<std::tuple<std::string, double, int32_t>, DWriteFont> fonts;
};

// The object is made on the first call; the initialisation of a function-local static is
// thread-safe in C++11.
FontCaches& fontCaches ()
{
	// Never destroyed: emptied by releaseGraphicsCaches, never by DLL_PROCESS_DETACH (d2dfactories.cpp).
	static FontCaches* instance = new FontCaches;
	return *instance;
}

// Yields an empty pointer when there is no factory or the call fails; FALSE asks DirectWrite not
// to look for fonts installed since the collection was last made.
ComPtr<IDWriteFontCollection> systemFonts ()
{
	ComPtr<IDWriteFontCollection> collection;
	if (auto factory = dwriteFactory ())
		factory->GetSystemFontCollection (collection.GetAddressOf (), FALSE);
	return collection;
}

// Null when the lookup fails or the name is absent, so callers use the result as a yes-or-no test
// as well.
ComPtr<IDWriteFontFamily> findFamily (IDWriteFontCollection* collection, const std::wstring& name)
{
	ComPtr<IDWriteFontFamily> family;
	UINT32 index = 0;
	BOOL exists = FALSE;
	if (SUCCEEDED (collection->FindFamilyName (name.c_str (), &index, &exists)) && exists)
		collection->GetFontFamily (index, family.GetAddressOf ());
	return family;
}

// The family's English name, else its first one.
std::wstring familyName (IDWriteFontFamily* family)
{
	ComPtr<IDWriteLocalizedStrings> names;
	// GetCount is only called when GetFamilyNames succeeded, thanks to the short-circuiting ||.
	if (FAILED (family->GetFamilyNames (names.GetAddressOf ())) || names->GetCount () == 0)
		return {};
	UINT32 index = 0;
	BOOL exists = FALSE;
	if (FAILED (names->FindLocaleName (L"en-us", &index, &exists)) || !exists)
		index = 0;
	UINT32 length = 0;
	if (FAILED (names->GetStringLength (index, &length)))
		return {};
	// GetStringLength leaves out the terminator, which GetString still writes: for "Arial", length
	// 5 and a buffer of 6, then cut back to 5.
	std::wstring name (length + 1, L'\0');
	if (FAILED (names->GetString (index, name.data (), length + 1)))
		return {};
	name.resize (length);
	return name;
}

ComPtr<IDWriteFont> matchingFont (IDWriteFontFamily* family, DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STYLE style)
{
	ComPtr<IDWriteFont> font;
	// Stretch is always normal; on failure font stays null.
	family->GetFirstMatchingFont (weight, DWRITE_FONT_STRETCH_NORMAL, style, font.GetAddressOf ());
	return font;
}

// The first family whose regular face draws letters (not a symbol font), else the first family.
std::wstring firstTextFamily (IDWriteFontCollection* collection)
{
	const UINT32 count = collection->GetFontFamilyCount ();
	std::wstring first;
	for (UINT32 i = 0; i < count; ++i)
	{
		ComPtr<IDWriteFontFamily> family;
		if (FAILED (collection->GetFontFamily (i, family.GetAddressOf ())))
			continue;
		const std::wstring name = familyName (family.Get ());
		if (name.empty ())
			continue;
		// first keeps the first named family even if it is a symbol font, so a collection of
		// symbol fonts alone still yields a name.
		if (first.empty ())
			first = name;
		auto font = matchingFont (family.Get (), DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL);
		if (font && !font->IsSymbolFont ())
			return name;
	}
	return first;
}

// Order of choice: the wanted family if the collection has it, then "Segoe UI", then the first
// text family. An empty name skips the first test, and with no collection or no usable family the
// wanted name comes back unchanged.
std::string resolveUncached (const std::string& wanted)
{
	auto collection = systemFonts ();
	if (!collection)
		return wanted;
	if (!wanted.empty () && findFamily (collection.Get (), toUTF16 (wanted)))
		return wanted;
	if (findFamily (collection.Get (), L"Segoe UI"))
		return "Segoe UI";
	const std::wstring first = firstTextFamily (collection.Get ());
	return first.empty () ? wanted : toUTF8 (first);
}

DWriteFont makeFont (const FontSpec& wanted)
{
	DWriteFont result;
	// Without a face to measure, proportions of a typical interface font.
	result.ascent = wanted.size * 0.8;
	result.descent = wanted.size * 0.2;
	auto factory = dwriteFactory ();
	if (!factory)
		return result;
	// Resolved through the cache, so the format names a family the collection holds when one
	// exists.
	const std::wstring family = toUTF16 (resolveFontFamily (wanted.family));
	const DWRITE_FONT_WEIGHT weight = (wanted.style & kBoldFace) ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL;
	const DWRITE_FONT_STYLE style = (wanted.style & kItalicFace) ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL;
	// On failure the result keeps a null format and the estimated metrics.
	if (FAILED (factory->CreateTextFormat (family.c_str (), nullptr, weight, style, DWRITE_FONT_STRETCH_NORMAL,
	                                       static_cast<FLOAT> (wanted.size), L"en-us", result.format.GetAddressOf ())))
		return result;
	// One line, as long as the text is.
	result.format->SetWordWrapping (DWRITE_WORD_WRAPPING_NO_WRAP);
	// Any failed step in this chain keeps the estimates.
	if (auto collection = systemFonts ())
		if (auto found = findFamily (collection.Get (), family))
			if (auto font = matchingFont (found.Get (), weight, style))
			{
				DWRITE_FONT_METRICS metrics {};
				font->GetMetrics (&metrics);
				if (metrics.designUnitsPerEm > 0)
				{
					// Design units scaled to the size: ascent 1854 of 2048 units per em at size 12
					// gives about 10.87.
					result.ascent = metrics.ascent * wanted.size / metrics.designUnitsPerEm;
					result.descent = metrics.descent * wanted.size / metrics.designUnitsPerEm;
				}
			}
	return result;
}

} // namespace

// The lock is not held while resolving, so two threads may both resolve one name; emplace keeps
// the first value stored and returns it to both.
std::string resolveFontFamily (const std::string& wanted)
{
	FontCaches& caches = fontCaches ();
	{
		std::lock_guard<std::mutex> lock (caches.mutex);
		auto it = caches.families.find (wanted);
		if (it != caches.families.end ())
			return it->second;
	}
	const std::string family = resolveUncached (wanted);
	std::lock_guard<std::mutex> lock (caches.mutex);
	return caches.families.emplace (wanted, family).first->second;
}

// Same check, make outside the lock, then keep-the-first pattern as resolveFontFamily; the caller
// gets a copy of the cached entry.
DWriteFont dwriteFont (const FontSpec& font)
{
	FontCaches& caches = fontCaches ();
	const auto key = std::make_tuple (font.family, font.size, font.style);
	{
		std::lock_guard<std::mutex> lock (caches.mutex);
		auto it = caches.fonts.find (key);
		if (it != caches.fonts.end ())
			return it->second;
	}
	DWriteFont made = makeFont (font);
	std::lock_guard<std::mutex> lock (caches.mutex);
	return caches.fonts.emplace (key, made).first->second;
}

// After this, the next lookup of a family or font resolves and builds it again.
void releaseFontCaches ()
{
	FontCaches& caches = fontCaches ();
	std::lock_guard<std::mutex> lock (caches.mutex);
	caches.families.clear ();
	caches.fonts.clear ();
}

} // namespace Platform
} // namespace VSTGUI
