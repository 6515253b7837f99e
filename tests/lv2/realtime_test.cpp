// run() on the audio thread allocates nothing, frees nothing and takes no lock, on every path:
// equalising, control ports changed (out of range and NaN among them), bypass, in place, runs of 0
// frames and longer than the largest block, ports not connected, and the sound for the UI asked
// for, answered, left idle and switched off by itself, and the editor's settings kept and sent back.
#include "tests/lv2/lv2signals.h"
#include "tests/source/realtimeprobe.h"

#include "lv2/common/qxlv2editorsettings.h"
#include "lv2/common/qxlv2sound.h"
#include "source/plugeditorsettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace QXLV2Test;

TEST (LV2RealTimeSafety, EveryPathOfRun)
{
	// A largest block of 256 frames makes the 4096-frame steps longer than the largest block.
	Instance plugin (48000., Instance::Features::options, 256);
	ASSERT_TRUE (plugin.valid ());
	const LV2_URID sequenceType = plugin.uris.map (LV2_ATOM__Sequence);
	const LV2_URID chunkType = plugin.uris.map (LV2_ATOM__Chunk);
	const LV2_URID objectType = plugin.uris.map (LV2_ATOM__Object);
	const LV2_URID requestType = plugin.uris.map (QXLV2::kSoundRequestUri);
	// The requests hold one small event, and the answers get the smallest room the sound output
	// accepts.
	SequenceBuffer requests (1024), answers (QXLV2::kSoundDataMinimumSize);
	Stereo input = noiseSignal (4096, 12);
	Stereo output (4096);
	plugin.connectControls ();
	plugin.connect (QXLV2::kSoundRequest, requests.sequence ());
	plugin.connect (QXLV2::kSoundData, answers.sequence ());
	plugin.activate ();

	// Reconnected before every step, because the in-place step points the outputs at the input.
	auto connectAudio = [&] (bool inPlace) {
		plugin.connect (QXLV2::kInL, input.left.data ());
		plugin.connect (QXLV2::kInR, input.right.data ());
		plugin.connect (QXLV2::kOutL, inPlace ? input.left.data () : output.left.data ());
		plugin.connect (QXLV2::kOutR, inPlace ? input.right.data () : output.right.data ());
	};
	// Writes one event right after the sequence header: an object of the request type with no
	// properties. It relies on clearForInput having set the size to just the body header, then
	// grows that size by the event and object body.
	auto request = [&] {
		LV2_Atom_Sequence* sequence = requests.sequence ();
		auto* event = reinterpret_cast<LV2_Atom_Event*> (sequence + 1);
		event->time.frames = 0;
		auto* object = reinterpret_cast<LV2_Atom_Object*> (&event->body);
		object->atom = {sizeof (LV2_Atom_Object_Body), objectType};
		object->body = {0, requestType};
		sequence->atom.size += sizeof (LV2_Atom_Event) + sizeof (LV2_Atom_Object_Body);
	};
	struct Step
	{
		const char* what;
		uint32_t frames;
		bool asks;
		bool inPlace;
		uint32_t port;
		float value;
	};
	const float nan = std::nanf ("");
	const Step steps[] {
	    {"equalise", 256, false, false, QXLV2::kFirstBand + 17, 12.f},
	    {"every band and the level changed", 256, false, false, QXLV2::kLevel, -7.f},
	    {"out of range", 256, false, false, QXLV2::kFirstBand, 400.f},
	    {"NaN", 256, false, false, QXLV2::kFirstBand + 3, nan},
	    {"in place", 256, false, true, QXLV2::kFirstBand + 4, 3.f},
	    {"longer than the largest block", 4096, false, false, QXLV2::kLevel, 2.f},
	    {"0 frames", 0, false, false, QXLV2::kLevel, 1.f},
	    {"the sound asked for", 256, true, false, QXLV2::kFirstBand + 9, -2.f},
	    {"the sound asked for again", 4096, true, false, QXLV2::kFirstBand + 9, -3.f},
	    {"the sound asked for in a run of 0 frames", 0, true, false, QXLV2::kFirstBand + 9, -4.f},
	    {"bypassed", 256, true, false, QXLV2::kEnabled, 0.f},
	    {"back from bypass", 256, false, false, QXLV2::kEnabled, 1.f},
	};
	for (const Step& step : steps)
	{
		connectAudio (step.inPlace);
		// Cleared each step so a request from the step before is not read again.
		requests.clearForInput (sequenceType);
		if (step.asks)
			request ();
		// Offered again each time, because the previous run overwrote the size with what it wrote.
		answers.offerForOutput (chunkType);
		// Only the level steps of 256 frames set every band, to port % 7 minus 3, which lies in -3
		// to 3 (port 10 gives 0). This makes that step change all of them together.
		if (step.port == QXLV2::kLevel && step.frames == 256)
			for (uint32_t port = QXLV2::kFirstBand; port <= QXLV2::kLastBand; ++port)
				plugin.control (port) = static_cast<float> (port % 7) - 3.f;
		plugin.control (step.port) = step.value;
		// The counts are reset just before the scope, so only what run() does is counted.
		QXRealtime::resetCounts ();
		{
			QXRealtime::AudioThreadScope audio;
			// The scope marks this thread as the audio thread for the probe while run() executes.
			plugin.run (step.frames);
		}
		const QXRealtime::Counts c = QXRealtime::counts ();
		EXPECT_TRUE (c.none ()) << step.what << ": " << c.allocations << " allocations, " << c.frees << " frees, "
		                        << c.locks << " locks";
	}

	// The editor's settings: kept from a message, and sent back on request, in the same run.
	{
		// A default settings block, serialised to bytes, to send as the chunk's value.
		const std::vector<uint8_t> block = PlugEditorSettings {}.toBytes ();
		connectAudio (false);
		requests.clearForInput (sequenceType);
		LV2_Atom_Forge forge;
		lv2_atom_forge_init (&forge, const_cast<LV2_URID_Map*> (plugin.uris.feature ()));
		// The forge writes into the same 1024 bytes the plug-in reads as its request sequence.
		lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (requests.sequence ()), 1024);
		LV2_Atom_Forge_Frame sequenceFrame, objectFrame;
		lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
		// Two events at time 0: first the settings object with its chunk property, then a settings
		// request object with no properties.
		lv2_atom_forge_frame_time (&forge, 0);
		lv2_atom_forge_object (&forge, &objectFrame, 0, plugin.uris.map (QXLV2::kEditorSettingsUri));
		lv2_atom_forge_key (&forge, plugin.uris.map (QXLV2::kEditorSettingsKeyUri));
		lv2_atom_forge_atom (&forge, static_cast<uint32_t> (block.size ()), chunkType);
		lv2_atom_forge_write (&forge, block.data (), static_cast<uint32_t> (block.size ()));
		lv2_atom_forge_pop (&forge, &objectFrame);
		lv2_atom_forge_frame_time (&forge, 0);
		lv2_atom_forge_object (&forge, &objectFrame, 0, plugin.uris.map (QXLV2::kEditorSettingsRequestUri));
		lv2_atom_forge_pop (&forge, &objectFrame);
		lv2_atom_forge_pop (&forge, &sequenceFrame);
		// Offered after forging, so the run has room for both the settings answer and any sound
		// data.
		answers.offerForOutput (chunkType);
		QXRealtime::resetCounts ();
		{
			QXRealtime::AudioThreadScope audio;
			plugin.run (256);
		}
		EXPECT_TRUE (QXRealtime::counts ().none ()) << "the editor's settings kept and sent";
		// Anything larger than an empty body means the run wrote at least one event.
		EXPECT_GT (answers.sequence ()->atom.size, sizeof (LV2_Atom_Sequence_Body)) << "the settings answered";
	}

	// The tap left on without requests for over a second switches itself off.
	connectAudio (false);
	// Cleared once, so each of the runs below reads an empty sequence without a new request.
	requests.clearForInput (sequenceType);
	QXRealtime::resetCounts ();
	{
		QXRealtime::AudioThreadScope audio;
		// 20 runs of 4096 frames at 48 kHz are 81920 frames, about 1.7 seconds, which is past the
		// one second after which the tap switches off.
		for (int runs = 0; runs < 20; ++runs)
		{
			answers.offerForOutput (chunkType);
			plugin.run (4096);
		}
	}
	EXPECT_TRUE (QXRealtime::counts ().none ()) << "the tap idle and switched off";

	// No port connected at all.
	Instance bare (48000.);
	// Not even the controls are connected, so run() sees null for every port.
	bare.activate ();
	QXRealtime::resetCounts ();
	{
		QXRealtime::AudioThreadScope audio;
		bare.run (0);
		bare.run (256);
	}
	EXPECT_TRUE (QXRealtime::counts ().none ()) << "ports not connected";
}

} // namespace
