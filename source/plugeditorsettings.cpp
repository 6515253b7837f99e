#include "source/plugeditorsettings.h"

#include <cstring>

namespace {

void putU32 (std::vector<uint8_t>& out, uint32_t value)
{
	for (int shift = 0; shift < 32; shift += 8)
		out.push_back (static_cast<uint8_t> (value >> shift));
}

void putU16 (std::vector<uint8_t>& out, uint16_t value)
{
	out.push_back (static_cast<uint8_t> (value));
	out.push_back (static_cast<uint8_t> (value >> 8));
}

void putDouble (std::vector<uint8_t>& out, double value)
{
	uint64_t bits = 0;
	std::memcpy (&bits, &value, sizeof bits);
	for (int shift = 0; shift < 64; shift += 8)
		out.push_back (static_cast<uint8_t> (bits >> shift));
}

double getDouble (const uint8_t* in)
{
	uint64_t bits = 0;
	for (int byte = 0; byte < 8; ++byte)
		bits |= uint64_t (in[byte]) << (8 * byte);
	double value = 0;
	std::memcpy (&value, &bits, sizeof value);
	return value;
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
	putU16 (out, zoomPercent);
	out.push_back (static_cast<uint8_t> (activeSlot));
	out.push_back (otherSlotHeld ? 1 : 0);
	for (double value : otherSlot)
		putDouble (out, otherSlotHeld ? value : 0.0);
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
	if (length >= 4)
	{
		const uint16_t zoom = static_cast<uint16_t> (fields[2] | fields[3] << 8);
		if (zoom >= kMinZoomPercent && zoom <= kMaxZoomPercent)
			settings.zoomPercent = zoom;
	}
	if (length > 4 && fields[4] <= static_cast<uint8_t> (Slot::b))
		settings.activeSlot = static_cast<Slot> (fields[4]);
	if (length >= 6 + 8 * kSlotValues && fields[5] == 1)
	{
		bool usable = true;
		for (size_t i = 0; i < kSlotValues; ++i)
		{
			const double value = getDouble (fields + 6 + 8 * i);
			usable = usable && value >= 0.0 && value <= 1.0; // false for NaN too
			settings.otherSlot[i] = value;
		}
		settings.otherSlotHeld = usable;
		if (!usable)
			settings.otherSlot = {};
	}
	return settings;
}
