// A minimal LV2 host for the tests: the built qx_morvane.so loaded with dlopen, its descriptor,
// an instance with a URID map (and, if asked, the options with a largest block length), ports
// connected by the test. Atom buffers are sequences the test fills and reads.
#pragma once

#include "lv2/common/qxlv2ports.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <string>
#include <vector>

namespace QXLV2Test {

// The descriptor of the built bundle's plug-in; null (and a test failure) when it does not load.
const LV2_Descriptor* builtDescriptor ();

class UridMap
{
public:
	UridMap ();
	LV2_URID map (const char* uri);
	const LV2_URID_Map* feature () const { return &lv2Map; }

private:
	static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri);
	std::vector<std::string> uris;
	LV2_URID_Map lv2Map;
};

// An atom sequence buffer with room for `capacity` bytes of events.
class SequenceBuffer
{
public:
	explicit SequenceBuffer (uint32_t capacity = 1u << 18);
	LV2_Atom_Sequence* sequence () { return reinterpret_cast<LV2_Atom_Sequence*> (storage.data ()); }
	// Empty, for an input: the plug-in reads it.
	void clearForInput (LV2_URID sequenceType);
	// Empty with the whole capacity offered, for an output: as a host does before each run.
	void offerForOutput (LV2_URID chunkType);
	uint32_t capacity () const { return static_cast<uint32_t> (storage.size () * sizeof (uint64_t)) - 8; }

private:
	std::vector<uint64_t> storage; // 8-byte aligned
};

class Instance
{
public:
	enum class Features
	{
		none,    // no features at all (as lv2apply)
		map,     // urid:map
		options, // urid:map and options with bufsz:maxBlockLength
	};
	Instance (double sampleRate, Features features = Features::map, int32_t maxBlock = 4096);
	~Instance ();
	Instance (const Instance&) = delete;
	Instance& operator= (const Instance&) = delete;

	bool valid () const { return handle != nullptr; }
	void connect (uint32_t port, void* data) { descriptor->connect_port (handle, port, data); }
	void activate () { descriptor->activate (handle); }
	void run (uint32_t frames) { descriptor->run (handle, frames); }
	void deactivate () { descriptor->deactivate (handle); }
	// The plug-in's extension data for `uri` and the instance handle its interfaces take.
	const void* extensionData (const char* uri) const { return descriptor->extension_data (uri); }
	LV2_Handle instanceHandle () const { return handle; }

	// Connects every control port to this instance's values, at their defaults (plain values).
	void connectControls ();
	float& control (uint32_t port) { return controls[port - QXLV2::kFirstControl]; }

	UridMap uris;

private:
	const LV2_Descriptor* descriptor {nullptr};
	LV2_Handle handle {nullptr};
	std::vector<float> controls;
	int32_t maxBlockValue;
	LV2_Options_Option options[2] {};
	LV2_Feature mapFeature {};
	LV2_Feature optionsFeature {};
	const LV2_Feature* features[3] {};
};

// The control ports' defaults (plain values), in port order from kFirstControl.
std::vector<float> defaultControls ();

} // namespace QXLV2Test
