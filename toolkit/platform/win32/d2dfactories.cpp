// The process-wide factories of Direct2D, DirectWrite and WIC, COM for WIC, and the helpers the
// Windows drawing side shares.
#include "d2dfactories.h"

#include <cstdio>
#include <mutex>

namespace VSTGUI {
namespace Platform {
namespace {

struct Factories
{
	std::mutex mutex;
	ComPtr<ID2D1Factory> d2d;
	ComPtr<IDWriteFactory> dwrite;
	ComPtr<IWICImagingFactory> wic;
};

// From the heap and never destroyed, like the font cache and the windows' render target: they are
// released when the last editor closes and at the module's exit (releaseGraphicsCaches); what a
// module unloaded without its exit still holds is abandoned, never released by a static destructor
// under the loader lock (DLL_PROCESS_DETACH), where the graphics libraries can hang.
Factories& factories ()
{
	static Factories* instance = new Factories;
	return *instance;
}

// Whether this thread's COM initialisation is ours to undo (releaseGraphicsCaches does, on the
// thread that calls it).
thread_local bool comInitialisedHere = false;
thread_local bool comChecked = false;

void ensureCOM ()
{
	if (comChecked)
		return;
	comChecked = true;
	// RPC_E_CHANGED_MODE: the thread is in the multi-threaded apartment already, where WIC works as well.
	comInitialisedHere = SUCCEEDED (CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED));
}

} // namespace

ComPtr<ID2D1Factory> d2dFactory ()
{
	Factories& f = factories ();
	std::lock_guard<std::mutex> lock (f.mutex);
	if (!f.d2d)
		D2D1CreateFactory (D2D1_FACTORY_TYPE_MULTI_THREADED, f.d2d.GetAddressOf ());
	return f.d2d;
}

ComPtr<IDWriteFactory> dwriteFactory ()
{
	Factories& f = factories ();
	std::lock_guard<std::mutex> lock (f.mutex);
	if (!f.dwrite)
		DWriteCreateFactory (DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
		                     reinterpret_cast<IUnknown**> (f.dwrite.GetAddressOf ()));
	return f.dwrite;
}

ComPtr<IWICImagingFactory> wicFactory ()
{
	ensureCOM ();
	Factories& f = factories ();
	std::lock_guard<std::mutex> lock (f.mutex);
	if (!f.wic)
		CoCreateInstance (CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS (f.wic.GetAddressOf ()));
	return f.wic;
}

std::wstring toUTF16 (const std::string& utf8)
{
	if (utf8.empty ())
		return {};
	const int length = MultiByteToWideChar (CP_UTF8, 0, utf8.data (), static_cast<int> (utf8.size ()), nullptr, 0);
	std::wstring result (static_cast<size_t> (length), L'\0');
	MultiByteToWideChar (CP_UTF8, 0, utf8.data (), static_cast<int> (utf8.size ()), result.data (), length);
	return result;
}

std::string toUTF8 (const std::wstring& utf16)
{
	if (utf16.empty ())
		return {};
	const int length =
	    WideCharToMultiByte (CP_UTF8, 0, utf16.data (), static_cast<int> (utf16.size ()), nullptr, 0, nullptr, nullptr);
	std::string result (static_cast<size_t> (length), '\0');
	WideCharToMultiByte (CP_UTF8, 0, utf16.data (), static_cast<int> (utf16.size ()), result.data (), length, nullptr,
	                     nullptr);
	return result;
}

namespace {

// What the system has no message for (Wine has none for WIC's and DXGI's codes).
const char* ownMessage (HRESULT result)
{
	switch (result)
	{
		case WINCODEC_ERR_COMPONENTNOTFOUND:
		case WINCODEC_ERR_UNKNOWNIMAGEFORMAT:
			// PNG is the only format read here.
			return "not a PNG file";
		case WINCODEC_ERR_BADIMAGE:
		case WINCODEC_ERR_BADHEADER: return "damaged image";
		case DXGI_ERROR_UNSUPPORTED: return "no Direct3D device for Direct2D (under Wine: no X display)";
		default: return nullptr;
	}
}

} // namespace

bool fail (std::string* error, const std::string& what, HRESULT result)
{
	if (!error)
		return false;
	std::string text = what;
	wchar_t* message = nullptr;
	const DWORD length =
	    FormatMessageW (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
	                    nullptr, static_cast<DWORD> (result), 0, reinterpret_cast<LPWSTR> (&message), 0, nullptr);
	if (length > 0 && message)
	{
		std::string system = toUTF8 (std::wstring (message, length));
		while (!system.empty () &&
		       (system.back () == '\n' || system.back () == '\r' || system.back () == ' ' || system.back () == '.'))
			system.pop_back ();
		if (!system.empty ())
			text += ": " + system;
	}
	if (message)
		LocalFree (message);
	if (text == what && ownMessage (result))
		text += std::string (": ") + ownMessage (result);
	char code[16];
	std::snprintf (code, sizeof (code), "0x%08lx", static_cast<unsigned long> (result));
	*error = text + " (" + code + ")";
	return false;
}

void releaseGraphicsCaches ()
{
	releaseFontCaches ();
	releasePaintTarget ();
	{
		Factories& f = factories ();
		std::lock_guard<std::mutex> lock (f.mutex);
		f.wic.Reset ();
		f.dwrite.Reset ();
		f.d2d.Reset ();
	}
	if (comInitialisedHere)
	{
		CoUninitialize ();
		comInitialisedHere = false;
		comChecked = false;
	}
}

} // namespace Platform
} // namespace VSTGUI
