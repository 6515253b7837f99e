#include "lv2/plugin/qxlv2settingsstore.h"

#include "source/plugeditorsettings.h"

#include <algorithm>
#include <cstring>

namespace QXLV2 {

namespace {

// The block's bytes as the store keeps them: word `word`, its bytes past the end zero.
uint32_t wordOf (const uint8_t* bytes, uint32_t byteCount, uint32_t word)
{
	uint32_t value = 0;
	const uint32_t offset = word * sizeof (uint32_t);
	std::memcpy (&value, bytes + offset, std::min<uint32_t> (sizeof value, byteCount - offset));
	return value;
}

} // namespace

static_assert (kMaxEditorSettingsBytes % sizeof (uint32_t) == 0);
static_assert (PlugEditorSettings::kHeaderBytes + PlugEditorSettings::kFieldBytes <= kMaxEditorSettingsBytes,
               "today's block fits");

bool SettingsStore::acceptable (const void* bytes, uint32_t size)
{
	if (!bytes || size < PlugEditorSettings::kHeaderBytes || size > kMaxEditorSettingsBytes)
		return false;
	const uint32_t fields = PlugEditorSettings::fieldBytesOf (static_cast<const uint8_t*> (bytes), size);
	return fields > 0 && PlugEditorSettings::kHeaderBytes + fields == size;
}

bool SettingsStore::write (const void* bytes, uint32_t byteCount)
{
	if (!acceptable (bytes, byteCount))
		return false;
	store (bytes, byteCount);
	return true;
}

bool SettingsStore::holds (const void* bytes, uint32_t byteCount) const
{
	if (size.load (std::memory_order_relaxed) != byteCount)
		return false;
	const auto* source = static_cast<const uint8_t*> (bytes);
	for (uint32_t word = 0; word * sizeof (uint32_t) < byteCount; ++word)
		if (words[word].load (std::memory_order_relaxed) != wordOf (source, byteCount, word))
			return false;
	return true;
}

void SettingsStore::clear ()
{
	store (nullptr, 0);
}

void SettingsStore::store (const void* bytes, uint32_t byteCount)
{
	// Each word is stored with release, so a reader that sees it also sees the odd count before it
	// (no fences: the thread sanitizer knows none).
	const uint32_t begun = sequence.load (std::memory_order_relaxed) + 1;
	sequence.store (begun, std::memory_order_relaxed);
	const auto* source = static_cast<const uint8_t*> (bytes);
	for (uint32_t word = 0; word * sizeof (uint32_t) < byteCount; ++word)
		words[word].store (wordOf (source, byteCount, word), std::memory_order_release);
	size.store (byteCount, std::memory_order_release);
	sequence.store (begun + 1, std::memory_order_release);
}

uint32_t SettingsStore::read (uint8_t* out) const
{
	for (;;)
	{
		const uint32_t before = sequence.load (std::memory_order_acquire);
		if (before % 2 != 0)
			continue;
		// Acquire loads: the count is read again only after them.
		const uint32_t byteCount = std::min (size.load (std::memory_order_acquire), kMaxEditorSettingsBytes);
		for (uint32_t word = 0; word * sizeof (uint32_t) < byteCount; ++word)
		{
			const uint32_t value = words[word].load (std::memory_order_acquire);
			const uint32_t offset = word * sizeof (uint32_t);
			std::memcpy (out + offset, &value, std::min<uint32_t> (sizeof value, byteCount - offset));
		}
		if (sequence.load (std::memory_order_relaxed) == before)
			return byteCount;
	}
}

} // namespace QXLV2
