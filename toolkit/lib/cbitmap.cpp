#include "cbitmap.h"

namespace VSTGUI {

SharedPointer<CBitmap> CBitmap::loadPNG (const std::string& path, std::string* error)
{
	auto bitmap = Platform::loadPNG (path, error);
	if (!bitmap)
		return nullptr;
	return makeOwned<CBitmap> (std::move (bitmap));
}

} // namespace VSTGUI
