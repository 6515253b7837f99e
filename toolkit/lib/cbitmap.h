// A bitmap: a cairo image surface, loaded from PNG.
#pragma once

#include "cgeometry.h"

#include <cairo/cairo.h>

#include <string>

namespace VSTGUI {

class CBitmap : public CBaseObject
{
public:
	// Takes one reference of the surface.
	explicit CBitmap (cairo_surface_t* surface);
	~CBitmap () noexcept override;

	// Loads a PNG file; null (and a message in error) when it cannot be read.
	static SharedPointer<CBitmap> loadPNG (const std::string& path, std::string* error = nullptr);

	CCoord getWidth () const;
	CCoord getHeight () const;
	CPoint getSize () const { return {getWidth (), getHeight ()}; }
	cairo_surface_t* getSurface () const { return surface; }

private:
	cairo_surface_t* surface {nullptr};
};

} // namespace VSTGUI
