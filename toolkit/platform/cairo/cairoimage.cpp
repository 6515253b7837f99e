// Offscreen images and PNG files through cairo's image surfaces.
#include "cairographics.h"

#include <algorithm>

namespace VSTGUI {
namespace Platform {
namespace {

class CairoImage final : public IImage
{
public:
	explicit CairoImage (cairo_surface_t* s) : surface (s) {}
	~CairoImage () override { cairo_surface_destroy (surface); }
	CairoImage (const CairoImage&) = delete;
	CairoImage& operator= (const CairoImage&) = delete;

	int getWidth () const override { return cairo_image_surface_get_width (surface); }
	int getHeight () const override { return cairo_image_surface_get_height (surface); }
	int getStride () const override { return cairo_image_surface_get_stride (surface); }
	const uint8_t* getData () const override { return cairo_image_surface_get_data (surface); }

	bool writePNG (const std::string& path, std::string* error) const override
	{
		const cairo_status_t status = cairo_surface_write_to_png (surface, path.c_str ());
		if (status == CAIRO_STATUS_SUCCESS)
			return true;
		if (error)
			*error = "cannot write '" + path + "': " + cairo_status_to_string (status);
		return false;
	}

private:
	cairo_surface_t* surface;
};

} // namespace

std::unique_ptr<IImage> renderImage (int width, int height, double scale,
                                     const std::function<void (IGraphicsContext&)>& draw, std::string* error)
{
	cairo_surface_t* surface =
	    cairo_image_surface_create (CAIRO_FORMAT_ARGB32, std::max (width, 1), std::max (height, 1));
	if (cairo_surface_status (surface) != CAIRO_STATUS_SUCCESS)
	{
		if (error)
			*error = std::string ("cannot make an image: ") + cairo_status_to_string (cairo_surface_status (surface));
		cairo_surface_destroy (surface);
		return nullptr;
	}
	cairo_t* cr = cairo_create (surface);
	cairo_scale (cr, scale, scale);
	CairoGraphicsContext context (cr);
	draw (context);
	cairo_destroy (cr);
	cairo_surface_flush (surface);
	return std::make_unique<CairoImage> (surface);
}

std::shared_ptr<IBitmap> loadPNG (const std::string& path, std::string* error)
{
	cairo_surface_t* surface = cairo_image_surface_create_from_png (path.c_str ());
	const cairo_status_t status = cairo_surface_status (surface);
	if (status != CAIRO_STATUS_SUCCESS)
	{
		if (error)
			*error = "cannot read PNG '" + path + "': " + cairo_status_to_string (status);
		cairo_surface_destroy (surface);
		return nullptr;
	}
	return std::make_shared<CairoBitmap> (surface);
}

} // namespace Platform
} // namespace VSTGUI
