// Hooks on the graphics objects that the editor's module keeps: its Direct2D factory and windows'
// render target, its DirectWrite factory and text formats, its WIC factory and bitmaps. Samples of
// their classes are made here; the hooks change their classes' method tables (comhooks.h), and so
// see the module's objects too.
#pragma once

#include "comhooks.h"

#include <d2d1.h>
#include <dwrite.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <array>
#include <memory>
#include <string>

namespace QXTest {

enum GraphicsKind
{
	kD2DFactory,
	kWindowRenderTarget,
	kDWriteFactory,
	kTextFormat,
	kWICFactory,
	kWICBitmap,
	kGraphicsKinds
};

inline const char* graphicsKindName (int kind)
{
	static const char* const names[] = {"Direct2D factory",        "DC render target", "DirectWrite factory",
	                                    "DirectWrite text format", "WIC factory",      "WIC bitmap"};
	return names[kind];
}

class GraphicsSamples
{
public:
	// COM for WIC on this thread while the samples live.
	GraphicsSamples ()
	{
		comInitialised = SUCCEEDED (CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED));
		D2D1CreateFactory (D2D1_FACTORY_TYPE_MULTI_THREADED, d2d.GetAddressOf ());
		if (d2d)
		{
			const auto properties =
			    D2D1::RenderTargetProperties (D2D1_RENDER_TARGET_TYPE_DEFAULT,
			                                  D2D1::PixelFormat (DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE));
			d2d->CreateDCRenderTarget (&properties, dcTarget.GetAddressOf ());
		}
		DWriteCreateFactory (DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
		                     reinterpret_cast<IUnknown**> (dwrite.GetAddressOf ()));
		if (dwrite)
			dwrite->CreateTextFormat (L"Segoe UI", nullptr, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
			                          DWRITE_FONT_STRETCH_NORMAL, 12.f, L"en-us", textFormat.GetAddressOf ());
		CoCreateInstance (CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS (wic.GetAddressOf ()));
		if (wic)
			wic->CreateBitmap (1, 1, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, wicBitmap.GetAddressOf ());
	}
	~GraphicsSamples ()
	{
		d2d.Reset ();
		dcTarget.Reset ();
		dwrite.Reset ();
		textFormat.Reset ();
		wic.Reset ();
		wicBitmap.Reset ();
		if (comInitialised)
			CoUninitialize ();
	}

	IUnknown* sample (int kind) const
	{
		switch (kind)
		{
			case kD2DFactory: return d2d.Get ();
			case kWindowRenderTarget: return dcTarget.Get ();
			case kDWriteFactory: return dwrite.Get ();
			case kTextFormat: return textFormat.Get ();
			case kWICFactory: return wic.Get ();
			default: return wicBitmap.Get ();
		}
	}
	// The kind whose sample is missing, or kGraphicsKinds when all are here.
	int missing () const
	{
		for (int kind = 0; kind < kGraphicsKinds; ++kind)
			if (!sample (kind))
				return kind;
		return kGraphicsKinds;
	}

	Microsoft::WRL::ComPtr<ID2D1Factory> d2d;
	Microsoft::WRL::ComPtr<ID2D1DCRenderTarget> dcTarget;
	Microsoft::WRL::ComPtr<IDWriteFactory> dwrite;
	Microsoft::WRL::ComPtr<IDWriteTextFormat> textFormat;
	Microsoft::WRL::ComPtr<IWICImagingFactory> wic;
	Microsoft::WRL::ComPtr<IWICBitmap> wicBitmap;

private:
	bool comInitialised {false};
};

// Counts, for each kind, the releases made while the loader lock is held (inside DllMain) and the
// releases that destroyed an object, while it lives. One at a time.
class ReleaseWatch
{
public:
	explicit ReleaseWatch (const GraphicsSamples& samples)
	{
		install<kD2DFactory> (samples);
		install<kWindowRenderTarget> (samples);
		install<kDWriteFactory> (samples);
		install<kTextFormat> (samples);
		install<kWICFactory> (samples);
		install<kWICBitmap> (samples);
	}
	~ReleaseWatch ()
	{
		for (auto& hook : hooks ())
			hook.reset ();
	}
	ReleaseWatch (const ReleaseWatch&) = delete;
	ReleaseWatch& operator= (const ReleaseWatch&) = delete;

	bool installed () const
	{
		for (const auto& hook : hooks ())
			if (!hook || !hook->installed ())
				return false;
		return true;
	}
	void reset ()
	{
		counts ().underLoaderLock.fill (0);
		counts ().destroyed.fill (0);
	}
	int underLoaderLock (int kind) const { return counts ().underLoaderLock[kind]; }
	int destroyed (int kind) const { return counts ().destroyed[kind]; }

private:
	using Release = ULONG (STDMETHODCALLTYPE*) (IUnknown*);

	struct Counts
	{
		std::array<int, kGraphicsKinds> underLoaderLock {};
		std::array<int, kGraphicsKinds> destroyed {};
	};
	static Counts& counts ()
	{
		static Counts instance;
		return instance;
	}
	static std::array<std::unique_ptr<MethodHook>, kGraphicsKinds>& hooks ()
	{
		static std::array<std::unique_ptr<MethodHook>, kGraphicsKinds> instance;
		return instance;
	}

	template <int Kind>
	static ULONG STDMETHODCALLTYPE release (IUnknown* self)
	{
		const bool locked = loaderLockHeldHere ();
		const ULONG left = hooks ()[Kind]->originalAs<Release> () (self);
		if (locked)
			++counts ().underLoaderLock[Kind];
		if (left == 0)
			++counts ().destroyed[Kind];
		return left;
	}

	template <int Kind>
	void install (const GraphicsSamples& samples)
	{
		hooks ()[Kind] = std::make_unique<MethodHook> (samples.sample (Kind), methodIndex (&IUnknown::Release),
		                                               reinterpret_cast<void*> (&release<Kind>));
	}
};

} // namespace QXTest
