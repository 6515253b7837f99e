// Offscreen images and PNG files through WIC: Direct2D draws into a WIC bitmap of premultiplied BGRA
// pixels, PNG files are read and written by WIC's codecs.
#include "d2dfactories.h"
#include "d2dgraphics.h"

#include <cstring>

namespace VSTGUI {
namespace Platform {
namespace {

// Holds a packed copy of the premultiplied BGRA pixels, which is why the stride is simply width *
// 4.
class WICImage final : public IImage
{
public:
	WICImage (int w, int h, std::vector<uint8_t> p) : width (w), height (h), pixels (std::move (p)) {}

	int getWidth () const override { return width; }
	int getHeight () const override { return height; }
	int getStride () const override { return width * 4; }
	const uint8_t* getData () const override { return pixels.data (); }

	// Each WIC step runs only while every earlier one succeeded; on the first failure the rest are
	// skipped and the HRESULT goes to fail with the path in the message.
	bool writePNG (const std::string& path, std::string* error) const override
	{
		const std::string what = "cannot write '" + path + "'";
		auto factory = wicFactory ();
		if (!factory)
			return fail (error, what + ": no WIC", REGDB_E_CLASSNOTREG);
		// PNG keeps straight alpha: undo the premultiplication, rounding to nearest.
		std::vector<uint8_t> straight (pixels);
		// Alpha 0 is left alone (no division by zero) and 255 needs no change. For colour 64 at
		// alpha 128: (64 * 255 + 64) / 128 = 128.
		for (size_t i = 0; i + 3 < straight.size (); i += 4)
		{
			const unsigned alpha = straight[i + 3];
			if (alpha == 0 || alpha == 255)
				continue;
			for (size_t c = 0; c < 3; ++c)
				straight[i + c] = static_cast<uint8_t> ((straight[i + c] * 255u + alpha / 2u) / alpha);
		}
		ComPtr<IWICStream> stream;
		ComPtr<IWICBitmapEncoder> encoder;
		ComPtr<IWICBitmapFrameEncode> frame;
		HRESULT result = factory->CreateStream (stream.GetAddressOf ());
		if (SUCCEEDED (result))
			result = stream->InitializeFromFilename (toUTF16 (path).c_str (), GENERIC_WRITE);
		if (SUCCEEDED (result))
			result = factory->CreateEncoder (GUID_ContainerFormatPng, nullptr, encoder.GetAddressOf ());
		if (SUCCEEDED (result))
			result = encoder->Initialize (stream.Get (), WICBitmapEncoderNoCache);
		if (SUCCEEDED (result))
			result = encoder->CreateNewFrame (frame.GetAddressOf (), nullptr);
		if (SUCCEEDED (result))
			result = frame->Initialize (nullptr);
		if (SUCCEEDED (result))
			result = frame->SetSize (static_cast<UINT> (width), static_cast<UINT> (height));
		// SetPixelFormat may replace the format with the nearest one the encoder takes; anything
		// but BGRA would misread the bytes, so that counts as a failure.
		WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
		if (SUCCEEDED (result))
			result = frame->SetPixelFormat (&format);
		if (SUCCEEDED (result) && format != GUID_WICPixelFormat32bppBGRA)
			result = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
		// The stride matches the packed straight buffer, and the whole buffer is handed over at
		// once.
		if (SUCCEEDED (result))
			result = frame->WritePixels (static_cast<UINT> (height), static_cast<UINT> (getStride ()),
			                             static_cast<UINT> (straight.size ()), straight.data ());
		// The frame is committed before the encoder, as WIC requires.
		if (SUCCEEDED (result))
			result = frame->Commit ();
		if (SUCCEEDED (result))
			result = encoder->Commit ();
		return SUCCEEDED (result) || fail (error, what, result);
	}

private:
	int width;
	int height;
	std::vector<uint8_t> pixels;
};

// The bitmap's pixels, rows packed.
bool copyPixels (IWICBitmap* bitmap, int width, int height, std::vector<uint8_t>& pixels, std::string* error)
{
	// WIC's stride may be larger than width * 4, so rows are copied one at a time into the packed
	// buffer. For width 3, each row is 12 bytes read from the start of each stride.
	const WICRect all {0, 0, width, height};
	ComPtr<IWICBitmapLock> lock;
	HRESULT result = bitmap->Lock (&all, WICBitmapLockRead, lock.GetAddressOf ());
	UINT stride = 0;
	UINT size = 0;
	BYTE* data = nullptr;
	if (SUCCEEDED (result))
		result = lock->GetStride (&stride);
	if (SUCCEEDED (result))
		result = lock->GetDataPointer (&size, &data);
	if (FAILED (result))
		return fail (error, "cannot read the image's pixels", result);
	const size_t row = static_cast<size_t> (width) * 4;
	pixels.resize (row * static_cast<size_t> (height));
	for (int y = 0; y < height; ++y)
		std::memcpy (pixels.data () + row * static_cast<size_t> (y), data + static_cast<size_t> (stride) * y, row);
	return true;
}

} // namespace

// width and height are in pixels and scale maps user space onto them: at scale 2, a point at 10
// units lands on pixel 20. Sizes below 1 become 1.
std::unique_ptr<IImage> renderImage (int width, int height, double scale,
                                     const std::function<void (IGraphicsContext&)>& draw, std::string* error)
{
	width = std::max (width, 1);
	height = std::max (height, 1);
	auto wic = wicFactory ();
	auto d2d = d2dFactory ();
	if (!wic || !d2d)
	{
		fail (error, "cannot make an image: no WIC or Direct2D", REGDB_E_CLASSNOTREG);
		return nullptr;
	}
	ComPtr<IWICBitmap> bitmap;
	ComPtr<ID2D1RenderTarget> target;
	HRESULT result = wic->CreateBitmap (static_cast<UINT> (width), static_cast<UINT> (height),
	                                    GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, bitmap.GetAddressOf ());
	if (SUCCEEDED (result))
	{
		// A software target at 96 DPI draws straight into the WIC bitmap's memory, one unit per
		// pixel before the scale transform.
		const auto properties = D2D1::RenderTargetProperties (
		    D2D1_RENDER_TARGET_TYPE_SOFTWARE,
		    D2D1::PixelFormat (DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.f, 96.f);
		result = d2d->CreateWicBitmapRenderTarget (bitmap.Get (), &properties, target.GetAddressOf ());
	}
	if (FAILED (result))
	{
		fail (error, "cannot make an image", result);
		return nullptr;
	}
	target->BeginDraw ();
	// Starts fully transparent, so undrawn pixels read as zero alpha.
	target->Clear (D2D1::ColorF (0.f, 0.f, 0.f, 0.f));
	target->SetTransform (D2D1::Matrix3x2F::Scale (static_cast<FLOAT> (scale), static_cast<FLOAT> (scale)));
	{
		// Kept in its own scope so the context's destructor pops its clips and restores the
		// transform before EndDraw.
		D2DGraphicsContext context (target.Get ());
		draw (context);
	}
	// Errors from any drawing call surface here, not at the call itself.
	result = target->EndDraw ();
	if (FAILED (result))
	{
		fail (error, "cannot draw the image", result);
		return nullptr;
	}
	std::vector<uint8_t> pixels;
	if (!copyPixels (bitmap.Get (), width, height, pixels, error))
		return nullptr;
	return std::make_unique<WICImage> (width, height, std::move (pixels));
}

std::shared_ptr<IBitmap> loadPNG (const std::string& path, std::string* error)
{
	const std::string what = "cannot read PNG '" + path + "'";
	auto factory = wicFactory ();
	if (!factory)
	{
		fail (error, what + ": no WIC", REGDB_E_CLASSNOTREG);
		return nullptr;
	}
	ComPtr<IWICBitmapDecoder> decoder;
	ComPtr<IWICBitmapFrameDecode> frame;
	ComPtr<IWICFormatConverter> converter;
	ComPtr<IWICBitmap> bitmap;
	// Filled by GetContainerFormat and tested so that only PNG files are accepted.
	GUID container {};
	HRESULT result = factory->CreateDecoderFromFilename (toUTF16 (path).c_str (), nullptr, GENERIC_READ,
	                                                     WICDecodeMetadataCacheOnDemand, decoder.GetAddressOf ());
	if (SUCCEEDED (result))
		result = decoder->GetContainerFormat (&container);
	// Other formats WIC reads are not PNG files, and the other platform reads none of them.
	if (SUCCEEDED (result) && container != GUID_ContainerFormatPng)
		result = WINCODEC_ERR_UNKNOWNIMAGEFORMAT;
	if (SUCCEEDED (result))
		result = decoder->GetFrame (0, frame.GetAddressOf ());
	if (SUCCEEDED (result))
		result = factory->CreateFormatConverter (converter.GetAddressOf ());
	// Converts the first frame to premultiplied BGRA, with no dithering, no palette and an alpha
	// threshold of 0.
	if (SUCCEEDED (result))
		result = converter->Initialize (frame.Get (), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
		                                0., WICBitmapPaletteTypeCustom);
	// Decoded now, into memory: the file closes, and a damaged one fails here rather than when drawn.
	if (SUCCEEDED (result))
		result = factory->CreateBitmapFromSource (converter.Get (), WICBitmapCacheOnLoad, bitmap.GetAddressOf ());
	if (FAILED (result))
	{
		fail (error, what, result);
		return nullptr;
	}
	return std::make_shared<D2DBitmap> (bitmap);
}

} // namespace Platform
} // namespace VSTGUI
