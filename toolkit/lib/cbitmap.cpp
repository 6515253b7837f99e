#include "cbitmap.h"

namespace VSTGUI {

CBitmap::CBitmap (cairo_surface_t* s) : surface (s)
{}

CBitmap::~CBitmap () noexcept
{
	if (surface)
		cairo_surface_destroy (surface);
}

SharedPointer<CBitmap> CBitmap::loadPNG (const std::string& path, std::string* error)
{
	cairo_surface_t* s = cairo_image_surface_create_from_png (path.c_str ());
	cairo_status_t status = cairo_surface_status (s);
	if (status != CAIRO_STATUS_SUCCESS)
	{
		if (error)
			*error = "cannot read PNG '" + path + "': " + cairo_status_to_string (status);
		cairo_surface_destroy (s);
		return nullptr;
	}
	return makeOwned<CBitmap> (s);
}

CCoord CBitmap::getWidth () const
{
	return surface ? cairo_image_surface_get_width (surface) : 0;
}

CCoord CBitmap::getHeight () const
{
	return surface ? cairo_image_surface_get_height (surface) : 0;
}

} // namespace VSTGUI
