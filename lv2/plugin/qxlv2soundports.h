// The plug-in's side of the sound for the UI (format in lv2/common/qxlv2sound.h): the requests
// read from `sound_request`, the tap around each block, the answers forged into `sound_data`; and
// over the same ports the editor's settings (lv2/common/qxlv2editorsettings.h) kept in a
// SettingsStore. Everything is allocated when the instance is made; run() only copies.
#pragma once

#include "lv2/common/qxlv2editorsettings.h"
#include "lv2/common/qxlv2soundurids.h"
#include "lv2/plugin/qxlv2settingsstore.h"
#include "source/qxsoundtap.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>

namespace QXLV2 {

class SoundPorts
{
public:
	// Maps the URIs and makes the tap's ring for this rate; `settings` keeps the editor's settings
	// messages (not owned). False without a map or memory: the instance then never answers, and
	// ignores requests and messages.
	bool prepare (const LV2_URID_Map* map, double sampleRate, SettingsStore& settings);

	void connectRequest (const LV2_Atom_Sequence* port) { requestPort = port; }
	void connectData (LV2_Atom_Sequence* port) { dataPort = port; }

	// Audio thread, at the start of a run of `frames` frames: writes an empty sequence into
	// `sound_data` and reads the requests; one switches the tap on for about a second. A settings
	// message is kept at once.
	void beginRun (uint32_t frames);
	// Audio thread, around each block of audio: whether it is tapped; if so the input is stored
	// before processing (which may be in place), the output after.
	bool tapBegin (int64_t frames) { return usable && tap.begin (frames); }
	void tapInput (const float* left, const float* right);
	void tapOutput (const float* left, const float* right);
	void tapEnd () { tap.end (); }
	// Audio thread, at the end of run(): answers a request of this run with the frames tapped
	// since the last answer, if there are any, then a settings request with the kept block; then,
	// when a settings message changed the kept block, tells the host that the state changed
	// (state:StateChanged), so that it marks the project as changed.
	void endRun ();

private:
	struct Uris
	{
		SoundUrids sound;
		EditorSettingsUrids settings;
		LV2_URID atomObject, atomBlank, atomSequence, atomChunk, frameTime, stateChanged;
	};

	// A settings message's chunk, kept if acceptable.
	void keepSettings (const LV2_Atom_Object& message, const uint8_t* end);
	void answerSettings ();
	void notifyStateChanged ();

	bool usable {false};
	double rate {0.};
	Uris uris {};
	LV2_Atom_Forge forge {};
	QXSoundTap tap;
	std::unique_ptr<float[]> answer; // one answer's frames
	const LV2_Atom_Sequence* requestPort {nullptr};
	LV2_Atom_Sequence* dataPort {nullptr};
	// This run's: the output's forge frame, whether a request came and at which frame.
	LV2_Atom_Forge_Frame sequenceFrame {};
	bool forging {false};
	bool requested {false};
	int64_t requestTime {0};
	// Where the settings go, and this run's request for them.
	SettingsStore* settingsStore {nullptr};
	bool settingsRequested {false};
	int64_t settingsTime {0};
	// A change of the kept block not yet told to the host (told when there is room), and the time of
	// this run's last answer, after which the notice goes.
	bool stateChangePending {false};
	int64_t lastAnswerTime {0};
	uint8_t settingsBytes[kMaxEditorSettingsBytes] {};
};

} // namespace QXLV2
