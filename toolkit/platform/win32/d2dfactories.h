// What the Windows drawing side shares: the process-wide Direct2D, DirectWrite and WIC factories,
// the font cache, text conversion and error messages.
#pragma once

#include "../graphics.h"

#include <windows.h>

#include <d2d1.h>
#include <dwrite.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <string>

namespace VSTGUI {
namespace Platform {

using Microsoft::WRL::ComPtr;

// The factories, made on first use and kept until releaseGraphicsCaches (when the last editor
// closes, at the module's exit), never released by a static destructor; null when the system
// cannot make one. The Direct2D factory is multi-threaded, so that any thread may draw.
ComPtr<ID2D1Factory> d2dFactory ();
ComPtr<IDWriteFactory> dwriteFactory ();
// Initialises COM on the calling thread first when nobody has (single-threaded apartment, as UI
// threads have it; a thread already in the multi-threaded one stays there).
ComPtr<IWICImagingFactory> wicFactory ();

// A font ready for DirectWrite: the text format of the family that draws (after fallback) and the
// face's ascent and descent in user units.
struct DWriteFont
{
	ComPtr<IDWriteTextFormat> format;
	double ascent {0.};
	double descent {0.};
};
// From a process-wide cache; the format is null when DirectWrite cannot make one.
DWriteFont dwriteFont (const FontSpec& font);

// The caches that releaseGraphicsCaches empties besides the factories.
void releaseFontCaches ();
void releasePaintTarget ();

std::wstring toUTF16 (const std::string& utf8);
std::string toUTF8 (const std::wstring& utf16);
// Puts "what: <system message> (0x8xxxxxxx)" into error (when there is one); false.
bool fail (std::string* error, const std::string& what, HRESULT result);

} // namespace Platform
} // namespace VSTGUI
