#include "cbitmap.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace VSTGUI {
namespace {

// The width and height a PNG file's header declares: the signature, then the IHDR chunk (its
// length and type, then width and height as big-endian 32-bit numbers). False when the file does
// not start so; the decoder then says what is wrong with it.
bool readPNGSize (const std::string& path, uint32_t& width, uint32_t& height)
{
	// The path is UTF-8 (on Windows too).
	std::ifstream in (std::filesystem::u8path (path), std::ios::binary);
	unsigned char header[24];
	if (!in.read (reinterpret_cast<char*> (header), sizeof (header)))
		return false;
	static const unsigned char kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
	                                       0,    0,   0,   13,  'I',  'H',  'D',  'R'};
	if (!std::equal (std::begin (kStart), std::end (kStart), header))
		return false;
	auto bigEndian = [&header] (int at) {
		return uint32_t (header[at]) << 24 | uint32_t (header[at + 1]) << 16 | uint32_t (header[at + 2]) << 8 |
		       uint32_t (header[at + 3]);
	};
	width = bigEndian (16);
	height = bigEndian (20);
	return true;
}

} // namespace

SharedPointer<CBitmap> CBitmap::loadPNG (const std::string& path, std::string* error)
{
	// Only a file: a device or a pipe could block or never end.
	std::error_code ec;
	if (!std::filesystem::is_regular_file (std::filesystem::u8path (path), ec))
	{
		if (error)
			*error = "cannot read PNG '" + path + "': not a file";
		return nullptr;
	}
	uint32_t width = 0, height = 0;
	if (readPNGSize (path, width, height) &&
	    (width > kMaxSide || height > kMaxSide || uint64_t (width) * height > kMaxPixels))
	{
		if (error)
			*error = "PNG '" + path + "' is " + std::to_string (width) + " x " + std::to_string (height) +
			         " pixels, larger than " + std::to_string (kMaxSide) + " x " + std::to_string (kMaxSide) + " or " +
			         std::to_string (kMaxPixels) + " pixels";
		return nullptr;
	}
	auto bitmap = Platform::loadPNG (path, error);
	if (!bitmap)
		return nullptr;
	return makeOwned<CBitmap> (std::move (bitmap));
}

} // namespace VSTGUI
