// The editor's settings block the plug-in instance keeps (lv2/common/qxlv2editorsettings.h), in
// storage made with the instance. One thread writes at a time: run() (a message from the UI) or the
// state's restore(), which never runs beside run(); the state's save() may read while run() writes.
// A sequence counter makes that safe without locks: a reader copies, then tries again if a write
// began or ended meanwhile. The bytes are stored as atomic words, so that the copy a reader throws
// away is no data race.
#pragma once

#include "lv2/common/qxlv2editorsettings.h"

#include <atomic>
#include <cstdint>

namespace QXLV2 {

class SettingsStore
{
public:
	// Whether `bytes` are one whole settings block of at most kMaxEditorSettingsBytes.
	static bool acceptable (const void* bytes, uint32_t size);

	// Keeps the block if it is acceptable; false (keeping the last one) otherwise. No allocation,
	// no lock, no wait.
	bool write (const void* bytes, uint32_t size);
	// Whether the kept block is these bytes. Only the writing thread may ask.
	bool holds (const void* bytes, uint32_t size) const;
	// Keeps no block.
	void clear ();
	// Copies the kept block into `out` (room for kMaxEditorSettingsBytes); its size, 0 for none.
	uint32_t read (uint8_t* out) const;

private:
	static constexpr uint32_t kWords = kMaxEditorSettingsBytes / sizeof (uint32_t);
	void store (const void* bytes, uint32_t size);

	std::atomic<uint32_t> sequence {0}; // odd while a write is under way
	std::atomic<uint32_t> size {0};
	std::atomic<uint32_t> words[kWords] {};
};

} // namespace QXLV2
