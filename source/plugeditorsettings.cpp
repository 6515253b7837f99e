#include "source/plugeditorsettings.h"

#include <cstring>

namespace {

void putU32 (std::vector<uint8_t>& out, uint32_t value)
{
	for (int shift = 0; shift < 32; shift += 8)
		out.push_back (static_cast<uint8_t> (value >> shift));
}

uint32_t getU32 (const uint8_t* in)
{
	return uint32_t (in[0]) | uint32_t (in[1]) << 8 | uint32_t (in[2]) << 16 | uint32_t (in[3]) << 24;
}

} // namespace

std::vector<uint8_t> PlugEditorSettings::toBytes () const
{
	std::vector<uint8_t> out (std::begin (kMagic), std::end (kMagic));
	putU32 (out, kVersion);
	putU32 (out, kFieldBytes);
	out.push_back (static_cast<uint8_t> (analyser));
	out.push_back (static_cast<uint8_t> (speed));
	return out;
}

uint32_t PlugEditorSettings::fieldBytesOf (const uint8_t* header, size_t size)
{
	if (!header || size < kHeaderBytes || std::memcmp (header, kMagic, sizeof kMagic) != 0 || getU32 (header + 4) == 0)
		return 0;
	const uint32_t length = getU32 (header + 8);
	return length <= kMaxFieldBytes ? length : 0;
}

PlugEditorSettings PlugEditorSettings::fromBytes (const uint8_t* bytes, size_t size)
{
	PlugEditorSettings settings;
	const uint32_t length = fieldBytesOf (bytes, size);
	if (length == 0 || size - kHeaderBytes < length)
		return settings;
	const uint8_t* fields = bytes + kHeaderBytes;
	if (length > 0 && fields[0] <= static_cast<uint8_t> (Analyser::inputAndOutput))
		settings.analyser = static_cast<Analyser> (fields[0]);
	if (length > 1 && fields[1] <= static_cast<uint8_t> (Speed::fast))
		settings.speed = static_cast<Speed> (fields[1]);
	return settings;
}
