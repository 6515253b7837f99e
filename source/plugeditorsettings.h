// The editor's own settings (what the analyser shows and how fast it follows, the zoom, the A/B
// comparison slots), kept in the
// controller's state (IEditController::getState/setState) and never in the component state.
//
// The controller's state is one block, little-endian:
//
//   offset  0: 4 bytes, "QXED"
//   offset  4: 32-bit unsigned, the format version (2)
//   offset  8: 32-bit unsigned, the length in bytes of the fields that follow
//   offset 12: the fields, in the order below; a later version only appends fields
//
//   version 1 fields:
//     +0: 8-bit, analyser: 0 off, 1 output, 2 input and output
//     +1: 8-bit, analyser speed: 0 slow, 1 fast
//   version 2 fields:
//     +2: 16-bit unsigned, the zoom in percent of the design size, 50 to 200 (else 100)
//     +4: 8-bit, the active A/B slot: 0 A, 1 B
//     +5: 8-bit, 1 when the other slot holds settings, 0 when it is empty (it then takes the current
//         settings when first switched to)
//     +6: 32 64-bit IEEE doubles, the other slot's normalised values in parameter ID order: the level
//         (ID 0), then the 31 bands (IDs 1 to 31); the bypass is not part of a slot. A value outside
//         0 to 1 (or not a number) empties the slot.
//
// Reading never fails: no block, a wrong name, version 0, a length beyond kMaxFieldBytes or fields
// shorter than the length says give the defaults. A newer version's block is read for the fields
// this version knows (its known prefix); a field the length leaves out, or with a value this
// version does not know, keeps its default.
#pragma once

#include <array>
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
	enum class Slot : uint8_t
	{
		a = 0,
		b = 1,
	};

	static constexpr char kMagic[4] = {'Q', 'X', 'E', 'D'};
	static constexpr uint32_t kVersion = 2;
	static constexpr size_t kHeaderBytes = 12;
	// The fields this version writes.
	static constexpr uint32_t kFieldBytes = 262;
	// A block claiming more is damaged.
	static constexpr uint32_t kMaxFieldBytes = 1u << 16;

	static constexpr uint16_t kMinZoomPercent = 50;
	static constexpr uint16_t kMaxZoomPercent = 200;
	static constexpr uint16_t kDefaultZoomPercent = 100;
	// The parameters a slot holds: IDs 0 (the level) to 31 (the last band).
	static constexpr size_t kSlotValues = 32;
	using SlotValues = std::array<double, kSlotValues>;

	Analyser analyser {Analyser::output};
	Speed speed {Speed::slow};
	uint16_t zoomPercent {kDefaultZoomPercent};
	Slot activeSlot {Slot::a};
	bool otherSlotHeld {false};
	// The inactive slot's settings (the active slot's are the parameters themselves).
	SlotValues otherSlot {};

	bool operator== (const PlugEditorSettings& other) const
	{
		return analyser == other.analyser && speed == other.speed && zoomPercent == other.zoomPercent &&
		       activeSlot == other.activeSlot && otherSlotHeld == other.otherSlotHeld &&
		       (!otherSlotHeld || otherSlot == other.otherSlot);
	}
	bool operator!= (const PlugEditorSettings& other) const { return !(*this == other); }

	std::vector<uint8_t> toBytes () const;
	// The settings in a block's bytes (header and fields), the defaults where it does not fit.
	static PlugEditorSettings fromBytes (const uint8_t* bytes, size_t size);
	// The length field of a header, 0 when the header is not one of ours.
	static uint32_t fieldBytesOf (const uint8_t* header, size_t size);
};
