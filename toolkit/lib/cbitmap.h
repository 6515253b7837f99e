// A bitmap: an image the platform's graphics side draws, loaded from PNG.
#pragma once

#include "../platform/graphics.h"
#include "cgeometry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VSTGUI {

class CBitmap : public CBaseObject
{
public:
	explicit CBitmap (std::shared_ptr<Platform::IBitmap> bitmap) : platformBitmap (std::move (bitmap)) {}

	// The largest image loaded: each side at most kMaxSide pixels, and at most kMaxPixels in all
	// (256 MB decoded). A larger one is refused from its header, before anything is decoded.
	static constexpr uint32_t kMaxSide = 16384;
	static constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

	// Loads a PNG file; null (and a message in error) when it cannot be read or is too large.
	static SharedPointer<CBitmap> loadPNG (const std::string& path, std::string* error = nullptr);

	CCoord getWidth () const { return platformBitmap ? platformBitmap->getWidth () : 0; }
	CCoord getHeight () const { return platformBitmap ? platformBitmap->getHeight () : 0; }
	CPoint getSize () const { return {getWidth (), getHeight ()}; }
	const Platform::IBitmap* getPlatformBitmap () const { return platformBitmap.get (); }

private:
	std::shared_ptr<Platform::IBitmap> platformBitmap;
};

} // namespace VSTGUI
