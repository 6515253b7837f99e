#include "graphicscaches.h"

#include <cairo/cairo.h>
#include <fontconfig/fontconfig.h>

namespace QXHost {

void releaseGraphicsCaches ()
{
	cairo_debug_reset_static_data ();
	FcFini ();
}

} // namespace QXHost
