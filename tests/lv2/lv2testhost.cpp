/*
 * Implements the test host, which loads the bundle's library once and takes its first descriptor.
 * Each Instance points its features at its own UridMap, options and block length, so it must stay
 * where it was built; copying is deleted. The control values start at the catalogue's defaults,
 * and connectControls hands the plug-in their addresses, so values written later are read at the
 * next run. SequenceBuffer keeps 8-byte-aligned words that a test formats as an empty input
 * sequence or as the room offered for an output.
 */
#include "tests/lv2/lv2testhost.h"

#include "source/plugcatalogue.h"

#include <lv2/buf-size/buf-size.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace QXLV2Test {

const LV2_Descriptor* builtDescriptor ()
{
	// Loaded once and kept, as a host keeps a plug-in's library while it has instances.
	static void* library = ::dlopen (QX_TEST_LV2_BUNDLE "/qx_morvane.so", RTLD_NOW | RTLD_LOCAL);
	// The library is static, so after a failed dlopen every later call fails again and adds
	// another failure.
	if (!library)
	{
		ADD_FAILURE () << "dlopen: " << ::dlerror ();
		return nullptr;
	}
	using Entry = const LV2_Descriptor* (*)(uint32_t);
	const auto entry = reinterpret_cast<Entry> (::dlsym (library, "lv2_descriptor"));
	if (!entry)
	{
		ADD_FAILURE () << "no lv2_descriptor";
		return nullptr;
	}
	// Index 0 asks for the first plug-in in the library, and no other index is asked for.
	return entry (0);
}

UridMap::UridMap ()
{
	lv2Map.handle = this;
	lv2Map.map = &UridMap::mapUri;
}

// A URI's ID is its position plus one, so 0 is never handed out. For example, the first URI gets
// 1, a new one gets 2, and asking for the first again gives 1 again.
LV2_URID UridMap::map (const char* uri)
{
	for (size_t index = 0; index < uris.size (); ++index)
		if (uris[index] == uri)
			return static_cast<LV2_URID> (index + 1);
	uris.emplace_back (uri);
	return static_cast<LV2_URID> (uris.size ());
}

LV2_URID UridMap::mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
	return static_cast<UridMap*> (handle)->map (uri);
}

// Rounds up to whole 8-byte words. For 1024 bytes, (1024 + 16 + 7) / 8 gives 130 words (1040
// bytes), and capacity() then gives 1032, which is the sequence body header plus 1024 bytes of
// events.
SequenceBuffer::SequenceBuffer (uint32_t bytes) : storage ((bytes + sizeof (LV2_Atom_Sequence) + 7) / 8, 0)
{}

void SequenceBuffer::clearForInput (LV2_URID sequenceType)
{
	// A size of just the body header means no events, and unit 0 asks for times in frames.
	sequence ()->atom.size = sizeof (LV2_Atom_Sequence_Body);
	sequence ()->atom.type = sequenceType;
	sequence ()->body.unit = 0;
	sequence ()->body.pad = 0;
}

void SequenceBuffer::offerForOutput (LV2_URID chunkType)
{
	sequence ()->atom.size = capacity ();
	sequence ()->atom.type = chunkType;
}

std::vector<float> defaultControls ()
{
	using namespace Steinberg::Vst;
	std::vector<float> values;
	// The bypass ID's port is the enabled port, so its default is 1 (on). Every other value is the
	// default converted from normalised to plain.
	for (ParamID id = 0; id < QXLV2::kNumControls; ++id)
		values.push_back (id == Catalogue::kBypassId
		                      ? 1.f
		                      : static_cast<float> (Catalogue::toPlain (id, Catalogue::find (id)->defaultNormalised)));
	return values;
}

Instance::Instance (double sampleRate, Features which, int32_t maxBlock)
: controls (defaultControls ()), maxBlockValue (maxBlock)
{
	descriptor = builtDescriptor ();
	if (!descriptor)
		return;
	mapFeature = {LV2_URID__map, const_cast<LV2_URID_Map*> (uris.feature ())};
	options[0] = {
	    LV2_OPTIONS_INSTANCE, 0, uris.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), uris.map (LV2_ATOM__Int),
	    &maxBlockValue};
	// An option with key 0 ends the list.
	options[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
	optionsFeature = {LV2_OPTIONS__options, options};
	// Unused slots stay null and end the list, so with none the list is empty.
	if (which != Features::none)
		features[0] = &mapFeature;
	if (which == Features::options)
		features[1] = &optionsFeature;
	handle = descriptor->instantiate (descriptor, sampleRate, QX_TEST_LV2_BUNDLE "/", features);
}

Instance::~Instance ()
{
	// The handle is null when the descriptor did not load or instantiate failed.
	if (handle)
		descriptor->cleanup (handle);
}

void Instance::connectControls ()
{
	// Assumes the control ports run contiguously from kFirstControl to kEnabled, matching
	// control()'s index.
	for (uint32_t port = QXLV2::kFirstControl; port <= QXLV2::kEnabled; ++port)
		connect (port, &control (port));
}

} // namespace QXLV2Test
