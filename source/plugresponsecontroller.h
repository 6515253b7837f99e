// The response panel's sub-controller: keeps a response view showing what the equaliser does with
// the controller's current values (the cascade of band filters times the output level, flat while
// bypassed) at the processor's sample rate, and turns the panel's flat button into edits that set
// every band to 0 dB.
//
// Any parameter change or a new rate asks for one recomputation, made on the next tick of a frame
// timer, so that a burst of automation costs one; with nothing changing no timer runs. It takes
// its views as the description builds them (verifyView) and forgets each when it goes.
//
// It also holds the analyser's choices, two segment buttons that are no parameters (what it shows:
// off, output, input and output; how fast: slow, fast), kept in the controller's editor settings,
// and hands the response view to the sound display, which draws the spectra behind the curve.
#pragma once

#include "source/engine/qxresponse.h"
#include "source/plugcontrollerwatch.h"

#include "base/source/fobject.h"
#include "lib/controls/cbuttons.h"
#include "lib/controls/csegmentbutton.h"
#include "lib/cresponseview.h"
#include "lib/cvstguitimer.h"
#include "lib/iviewlistener.h"
#include "uidescription/icontroller.h"

#include <vector>

namespace Steinberg {
namespace Vst {

class PlugController;

class PlugResponseController : public VSTGUI::IController, public VSTGUI::ViewListenerAdapter
{
public:
	// The sample rate drawn for until the processor tells its own.
	static constexpr double kAssumedSampleRate = 48000.;
	// The control tag of the flat button (no parameter has it).
	static constexpr int32_t kFlatButtonTag = 1000;
	// The analyser's choices (no parameter has these tags either): segments in the order of
	// PlugEditorSettings::Analyser and PlugEditorSettings::Speed.
	static constexpr int32_t kAnalyserTag = 1001;
	static constexpr int32_t kAnalyserSpeedTag = 1002;
	// Points of the drawn response, spaced evenly in log frequency from 20 Hz to 20 kHz (or half the
	// sample rate), and the band centres besides.
	static constexpr int kResponsePoints = 400;
	static constexpr uint32_t kFramePeriodMs = 16;

	explicit PlugResponseController (PlugController* controller);
	~PlugResponseController () noexcept override;
	PlugResponseController (const PlugResponseController&) = delete;
	PlugResponseController& operator= (const PlugResponseController&) = delete;

	//--- IController
	VSTGUI::CView* verifyView (VSTGUI::CView* view, const VSTGUI::UIAttributes& attributes,
	                           const VSTGUI::IUIDescription* description) override;
	void valueChanged (VSTGUI::CControl* control) override;

	//--- IViewListener
	void viewWillDelete (VSTGUI::CView* view) override;

	// Recomputes now (the timer's work). For tests: how often it ran.
	void recompute ();
	int getRecomputeCount () const { return recomputeCount; }
	bool isRecomputePending () const { return frameTimer.get () != nullptr; }
	// Sets every band that is not at 0 dB to 0 dB as one edit gesture per band; the level stays.
	void flattenBands ();

private:
	// Hears the parameters and the controller (FObject dependents).
	class Watcher : public FObject
	{
	public:
		explicit Watcher (PlugResponseController& responder) : owner (responder) {}
		void PLUGIN_API update (FUnknown* changedUnknown, int32 message) SMTG_OVERRIDE;

	private:
		PlugResponseController& owner;
	};

	void scheduleRecompute ();
	void showEditorSettings ();
	void watch (bool on);

	PlugController* controller;
	IPtr<Watcher> watcher;
	PlugControllerWatch watched;
	QXResponse response;
	VSTGUI::CResponseView* view {nullptr};
	VSTGUI::COnOffButton* flatButton {nullptr};
	VSTGUI::CSegmentButton* analyserButton {nullptr};
	VSTGUI::CSegmentButton* speedButton {nullptr};
	VSTGUI::SharedPointer<VSTGUI::CVSTGUITimer> frameTimer;
	int recomputeCount {0};
};

} // namespace Vst
} // namespace Steinberg
