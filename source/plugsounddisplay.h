// The editor's live view of the sound: the analyser's spectra behind the response curve and the
// peak meters beside the level fader, fed by the sound the controller receives and kept moving by
// a frame timer of its own.
//
// It hears the controller (as a sound listener) only while one of its views is in an open editor.
// Since the processor sends sound only when asked, the timer asks on every tick:
//   - frames: every kFramePeriodMs while sound that is not silence arrives and until the spectra
//     and the meters have fallen below their scales' bottoms; each frame advances them by its period and redraws
//     only the response view and the meter view (their own rectangles);
//   - idle: every kIdlePeriodMs with nothing to draw, only asking, so that a sound that starts
//     later is heard within that period (and drawn within 100 ms with the analyser's own delay);
//     the first block that is not silence goes back to frames. The period is longer than the
//     hosts' "quiet" stretch of five 10 ms rounds (tools/editorhost/serverounds.h), so that an
//     idle editor still lets them see a quiet loop.
// With no view open there is no timer, no listener and no request (and the processor's tap turns
// itself off).
#pragma once

#include "source/analysis/qxsoundblock.h"
#include "source/plugsoundmodel.h"

#include "base/source/fobject.h"
#include "lib/cmeterview.h"
#include "lib/cresponseview.h"
#include "lib/cvstguitimer.h"
#include "lib/iviewlistener.h"

namespace Steinberg {
namespace Vst {

class PlugController;

class PlugSoundDisplay : public QXSoundListener, public VSTGUI::ViewListenerAdapter
{
public:
	static constexpr uint32_t kFramePeriodMs = 16;
	static constexpr uint32_t kIdlePeriodMs = 60;
	// The spectra's level axis, dBFS.
	static constexpr double kSpectrumBottomDb = -96.;

	explicit PlugSoundDisplay (PlugController* controller);
	~PlugSoundDisplay () noexcept override;
	PlugSoundDisplay (const PlugSoundDisplay&) = delete;
	PlugSoundDisplay& operator= (const PlugSoundDisplay&) = delete;

	// The views it draws into; each is forgotten when it goes.
	void attachSpectrum (VSTGUI::CResponseView* view);
	void attachMeters (VSTGUI::CMeterView* view);

	//--- QXSoundListener
	void onSound (const QXSoundBlock& block) override;
	//--- IViewListener
	void viewWillDelete (VSTGUI::CView* view) override;

	// One tick of the timer (what it does at each period); public for tests.
	void tick ();
	bool isListening () const { return listening; }
	// 0 without a timer, else the timer's period.
	uint32_t getTimerPeriod () const;
	const PlugSoundModel& getModel () const { return model; }

private:
	class Watcher : public FObject
	{
	public:
		explicit Watcher (PlugSoundDisplay& display) : owner (display) {}
		void PLUGIN_API update (FUnknown* changedUnknown, int32 message) SMTG_OVERRIDE;

	private:
		PlugSoundDisplay& owner;
	};

	void settingsChanged ();
	void updateListening ();
	void setPeriod (uint32_t periodMs);
	void draw ();
	// Nothing drawn moves (below the scales' bottoms).
	bool isAtRest () const;

	PlugController* controller;
	IPtr<Watcher> watcher;
	PlugSoundModel model;
	VSTGUI::CResponseView* spectrumView {nullptr};
	VSTGUI::CMeterView* meterView {nullptr};
	VSTGUI::SharedPointer<VSTGUI::CVSTGUITimer> timer;
	bool listening {false};
	bool framing {false};
};

} // namespace Vst
} // namespace Steinberg
