// The host window's capture written as a PNG file through WIC, the system's image codecs.
#include "hostwindow.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <cstdio>

namespace QXHost {
namespace {

using Microsoft::WRL::ComPtr;

std::wstring widePath (const std::string& utf8)
{
	const int length = MultiByteToWideChar (CP_UTF8, 0, utf8.c_str (), -1, nullptr, 0);
	std::wstring wide (static_cast<size_t> (std::max (length, 1)), L'\0');
	MultiByteToWideChar (CP_UTF8, 0, utf8.c_str (), -1, wide.data (), length);
	wide.resize (wcslen (wide.c_str ()));
	return wide;
}

HRESULT encode (const Capture& image, const std::string& path)
{
	ComPtr<IWICImagingFactory> factory;
	HRESULT hr = CoCreateInstance (CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
	                               IID_PPV_ARGS (factory.GetAddressOf ()));
	ComPtr<IWICStream> stream;
	ComPtr<IWICBitmapEncoder> encoder;
	ComPtr<IWICBitmapFrameEncode> frame;
	if (SUCCEEDED (hr))
		hr = factory->CreateStream (stream.GetAddressOf ());
	if (SUCCEEDED (hr))
		hr = stream->InitializeFromFilename (widePath (path).c_str (), GENERIC_WRITE);
	if (SUCCEEDED (hr))
		hr = factory->CreateEncoder (GUID_ContainerFormatPng, nullptr, encoder.GetAddressOf ());
	if (SUCCEEDED (hr))
		hr = encoder->Initialize (stream.Get (), WICBitmapEncoderNoCache);
	if (SUCCEEDED (hr))
		hr = encoder->CreateNewFrame (frame.GetAddressOf (), nullptr);
	if (SUCCEEDED (hr))
		hr = frame->Initialize (nullptr);
	if (SUCCEEDED (hr))
		hr = frame->SetSize (static_cast<UINT> (image.width), static_cast<UINT> (image.height));
	WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
	if (SUCCEEDED (hr))
		hr = frame->SetPixelFormat (&format);
	if (SUCCEEDED (hr) && format != GUID_WICPixelFormat32bppBGR)
		hr = E_FAIL;
	if (SUCCEEDED (hr))
		hr = frame->WritePixels (static_cast<UINT> (image.height), static_cast<UINT> (image.width) * 4,
		                         static_cast<UINT> (image.pixels.size () * 4),
		                         reinterpret_cast<BYTE*> (const_cast<uint32_t*> (image.pixels.data ())));
	if (SUCCEEDED (hr))
		hr = frame->Commit ();
	if (SUCCEEDED (hr))
		hr = encoder->Commit ();
	return hr;
}

bool writePNG (const Capture& image, const std::string& path, std::string& why)
{
	const HRESULT init = CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED);
	const HRESULT hr = encode (image, path);
	if (SUCCEEDED (init))
		CoUninitialize ();
	if (SUCCEEDED (hr))
		return true;
	char code[16];
	std::snprintf (code, sizeof code, "0x%08lx", static_cast<unsigned long> (hr));
	why = "cannot write " + path + " (error " + code + ")";
	return false;
}

} // namespace

bool HostWindow::savePNG (const std::string& path, std::string* error) const
{
	auto image = capture (error);
	if (!image)
		return false;
	std::string why;
	if (writePNG (*image, path, why))
		return true;
	if (error)
		*error = why;
	return false;
}

} // namespace QXHost
