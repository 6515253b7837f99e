/*
 * Keeps the editor's response view and its flat, analyser and speed buttons in step with the
 * controller. A watcher subscribed for this object's lifetime turns parameter and sample-rate
 * changes into one recompute on the next frame-timer tick, and turns editor-settings changes into
 * the segment buttons' selections. verifyView binds each view as the UI builds it and registers as
 * its listener, and viewWillDelete unbinds it. recompute draws the gain curve from the
 * controller's normalised parameters. valueChanged stores segment choices in the editor settings,
 * and the flat button resets the bands as host edits.
 */
#include "source/plugresponsecontroller.h"

#include "source/plugcatalogue.h"
#include "source/plugcontroller.h"
#include "source/plugsounddisplay.h"

#include <algorithm>
#include <cmath>

namespace Steinberg {
namespace Vst {

namespace {

constexpr double kLowestHz = 20.;
constexpr double kHighestHz = 20000.;

} // namespace

PlugResponseController::PlugResponseController (PlugController* c)
: controller (c), watcher (owned (new Watcher (*this)))
{
	watch (true);
}

PlugResponseController::~PlugResponseController () noexcept
{
	watch (false);
	// The timer's callback captures this, so it must not fire after destruction.
	if (frameTimer)
		frameTimer->stop ();
	// Unregisters this object as listener of every view still bound, so no view calls back into a
	// destroyed object.
	if (view)
		viewWillDelete (view);
	if (flatButton)
		viewWillDelete (flatButton);
	if (analyserButton)
		viewWillDelete (analyserButton);
	if (speedButton)
		viewWillDelete (speedButton);
}

void PlugResponseController::watch (bool on)
{
	if (on)
		watched.start (controller, watcher);
	else
		watched.stop ();
}

void PLUGIN_API PlugResponseController::Watcher::update (FUnknown*, int32 message)
{
	if (message == IDependent::kChanged || message == PlugController::kSampleRateChanged)
		owner.scheduleRecompute ();
	else if (message == PlugController::kEditorSettingsChanged)
		owner.showEditorSettings ();
}

void PlugResponseController::showEditorSettings ()
{
	if (!controller)
		return;
	const PlugEditorSettings& settings = controller->getEditorSettings ();
	if (analyserButton)
		analyserButton->setSelectedSegment (static_cast<int> (settings.analyser));
	if (speedButton)
		speedButton->setSelectedSegment (static_cast<int> (settings.speed));
}

void PlugResponseController::scheduleRecompute ()
{
	// A pending timer already covers the change, so a burst of changes yields one recompute.
	// Without a view there is nothing to draw.
	if (frameTimer || !view)
		return;
	frameTimer = VSTGUI::makeOwned<VSTGUI::CVSTGUITimer> (
	    [this] (VSTGUI::CVSTGUITimer*) {
		    frameTimer->stop ();
		    frameTimer = nullptr;
		    recompute ();
	    },
	    kFramePeriodMs, true);
}

void PlugResponseController::recompute ()
{
	if (!view || !controller)
		return;
	++recomputeCount;
	const double told = controller->getProcessorSampleRate ();
	// A rate of zero or less, or one setSampleRate rejects, falls back to kAssumedSampleRate, and
	// the view shows a note saying so.
	const bool known = told > 0. && response.setSampleRate (told);
	if (!known)
		response.setSampleRate (kAssumedSampleRate);
	const double rate = response.getSampleRate ();
	view->setNote (known ? "" : "48 kHz assumed");

	PlugSettings settings;
	settings.level = controller->getParamNormalized (Catalogue::kLevelId);
	for (int band = 0; band < PlugSettings::kNumBands; ++band)
		settings.bands[static_cast<size_t> (band)] =
		    controller->getParamNormalized (Catalogue::kFirstBandId + static_cast<ParamID> (band));
	settings.bypass = controller->getParamNormalized (Catalogue::kBypassId) > 0.5;
	response.update (settings);

	// The response exists up to half the sample rate. The band centres, where the peaks are, join
	// the evenly spaced points, so that the drawing never cuts a peak short.
	const double highest = std::min (kHighestHz, 0.5 * rate);
	std::vector<double> frequencies;
	frequencies.reserve (kResponsePoints + QXBands::kNumBands);
	const double span = std::log (highest / kLowestHz);
	for (int i = 0; i < kResponsePoints; ++i)
		frequencies.push_back (kLowestHz * std::exp (span * i / (kResponsePoints - 1)));
	for (int16_t centre : QXBands::kCentreHz)
		if (centre < highest)
			frequencies.push_back (centre);
	std::sort (frequencies.begin (), frequencies.end ());
	std::vector<VSTGUI::CResponseView::Point> points;
	points.reserve (frequencies.size ());
	for (double hz : frequencies)
		points.push_back ({hz, settings.bypass ? 0. : response.gainDb (hz)});
	view->setResponse (std::move (points));
	view->setDimmed (settings.bypass);
}

void PlugResponseController::flattenBands ()
{
	for (int band = 0; band < PlugSettings::kNumBands; ++band)
	{
		const ParamID id = Catalogue::kFirstBandId + static_cast<ParamID> (band);
		// Bands already at their default are skipped, so flattening a flat curve sends the host no
		// edits.
		if (controller->getParamNormalized (id) == QXBands::kBandDefault)
			continue;
		// Each band is one complete begin/perform/end gesture. setParamNormalized updates the
		// controller's own value before the host is told.
		controller->beginEdit (id);
		controller->setParamNormalized (id, QXBands::kBandDefault);
		controller->performEdit (id, QXBands::kBandDefault);
		controller->endEdit (id);
	}
}

VSTGUI::CView* PlugResponseController::verifyView (VSTGUI::CView* v, const VSTGUI::UIAttributes&,
                                                   const VSTGUI::IUIDescription*)
{
	if (auto responseView = dynamic_cast<VSTGUI::CResponseView*> (v))
	{
		// A new response view replaces the old one, which is first unbound so it no longer
		// notifies this object.
		if (view && view != responseView)
			viewWillDelete (view);
		view = responseView;
		view->registerViewListener (this);
		recompute ();
		if (controller)
			controller->getSoundDisplay ().attachSpectrum (view);
	}
	else if (auto segments = dynamic_cast<VSTGUI::CSegmentButton*> (v);
	         segments && (segments->getTag () == kAnalyserTag || segments->getTag () == kAnalyserSpeedTag))
	{
		// slot refers to the member itself, so assigning it fills analyserButton or speedButton by
		// tag.
		auto& slot = segments->getTag () == kAnalyserTag ? analyserButton : speedButton;
		if (slot && slot != segments)
			viewWillDelete (slot);
		slot = segments;
		slot->registerViewListener (this);
		showEditorSettings ();
	}
	else if (auto button = dynamic_cast<VSTGUI::COnOffButton*> (v); button && button->getTag () == kFlatButtonTag)
	{
		if (flatButton && flatButton != button)
			viewWillDelete (flatButton);
		flatButton = button;
		flatButton->registerViewListener (this);
	}
	return v;
}

// The flat button acts when it is switched on and then switches itself off again.
void PlugResponseController::valueChanged (VSTGUI::CControl* control)
{
	if (control && controller && (control == analyserButton || control == speedButton))
	{
		PlugEditorSettings settings = controller->getEditorSettings ();
		// The segment index is used as the enum value, so the segments must be in enum order.
		const int chosen = static_cast<VSTGUI::CSegmentButton*> (control)->getSelectedSegment ();
		if (control == analyserButton)
			settings.analyser = static_cast<PlugEditorSettings::Analyser> (chosen);
		else
			settings.speed = static_cast<PlugEditorSettings::Speed> (chosen);
		controller->setEditorSettings (settings);
		return;
	}
	if (!control || control != flatButton || !flatButton->isOn ())
		return;
	flattenBands ();
	flatButton->setValue (flatButton->getMin ());
}

void PlugResponseController::viewWillDelete (VSTGUI::CView* v)
{
	if (v && v == view)
	{
		view->unregisterViewListener (this);
		view = nullptr;
		if (frameTimer)
		{
			frameTimer->stop ();
			frameTimer = nullptr;
		}
	}
	if (v && v == flatButton)
	{
		flatButton->unregisterViewListener (this);
		flatButton = nullptr;
	}
	// Each role is checked independently, and a deleted view clears every slot that holds it.
	for (VSTGUI::CSegmentButton** slot : {&analyserButton, &speedButton})
	{
		if (v && v == *slot)
		{
			(*slot)->unregisterViewListener (this);
			*slot = nullptr;
		}
	}
}

} // namespace Vst
} // namespace Steinberg
