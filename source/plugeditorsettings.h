// The editor's own settings (what the analyser shows and how fast it follows), kept in the
// controller's state (IEditController::getState/setState) and never in the component state.
//
// The controller's state is one block, little-endian:
//
//   offset  0: 4 bytes, "QXED"
//   offset  4: 32-bit unsigned, the format version (1)
//   offset  8: 32-bit unsigned, the length in bytes of the fields that follow
//   offset 12: the fields, in the order below; a later version only appends fields
//
//   version 1 fields:
//     +0: 8-bit, analyser: 0 off, 1 output, 2 input and output
//     +1: 8-bit, analyser speed: 0 slow, 1 fast
//
// Reading never fails: no block, a wrong name, version 0, a length beyond kMaxFieldBytes or fields
// shorter than the length says give the defaults. A newer version's block is read for the fields
// this version knows (its known prefix); a field the length leaves out, or with a value this
// version does not know, keeps its default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PlugEditorSettings
{
	enum class Analyser : uint8_t
	{
		off = 0,
		output = 1,
		inputAndOutput = 2,
	};
	enum class Speed : uint8_t
	{
		slow = 0,
		fast = 1,
	};

	static constexpr char kMagic[4] = {'Q', 'X', 'E', 'D'};
	static constexpr uint32_t kVersion = 1;
	static constexpr size_t kHeaderBytes = 12;
	// The fields this version writes.
	static constexpr uint32_t kFieldBytes = 2;
	// A block claiming more is damaged.
	static constexpr uint32_t kMaxFieldBytes = 1u << 16;

	Analyser analyser {Analyser::output};
	Speed speed {Speed::slow};

	bool operator== (const PlugEditorSettings& other) const
	{
		return analyser == other.analyser && speed == other.speed;
	}
	bool operator!= (const PlugEditorSettings& other) const { return !(*this == other); }

	std::vector<uint8_t> toBytes () const;
	// The settings in a block's bytes (header and fields), the defaults where it does not fit.
	static PlugEditorSettings fromBytes (const uint8_t* bytes, size_t size);
	// The length field of a header, 0 when the header is not one of ours.
	static uint32_t fieldBytesOf (const uint8_t* header, size_t size);
};
