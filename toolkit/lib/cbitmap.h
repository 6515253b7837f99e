// A bitmap: an image the platform's graphics side draws, loaded from PNG.
#pragma once

#include "../platform/graphics.h"
#include "cgeometry.h"

#include <memory>
#include <string>

namespace VSTGUI {

class CBitmap : public CBaseObject
{
public:
	explicit CBitmap (std::shared_ptr<Platform::IBitmap> bitmap) : platformBitmap (std::move (bitmap)) {}

	// Loads a PNG file; null (and a message in error) when it cannot be read.
	static SharedPointer<CBitmap> loadPNG (const std::string& path, std::string* error = nullptr);

	CCoord getWidth () const { return platformBitmap ? platformBitmap->getWidth () : 0; }
	CCoord getHeight () const { return platformBitmap ? platformBitmap->getHeight () : 0; }
	CPoint getSize () const { return {getWidth (), getHeight ()}; }
	const Platform::IBitmap* getPlatformBitmap () const { return platformBitmap.get (); }

private:
	std::shared_ptr<Platform::IBitmap> platformBitmap;
};

} // namespace VSTGUI
