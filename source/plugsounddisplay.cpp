#include "source/plugsounddisplay.h"

#include "source/plugcontroller.h"

#include <limits>

namespace Steinberg {
namespace Vst {

PlugSoundDisplay::PlugSoundDisplay (PlugController* c) : controller (c), watcher (owned (new Watcher (*this)))
{
	model.setSettings (controller->getEditorSettings ());
}

PlugSoundDisplay::~PlugSoundDisplay () noexcept
{
	if (spectrumView)
		viewWillDelete (spectrumView);
	if (meterView)
		viewWillDelete (meterView);
}

void PLUGIN_API PlugSoundDisplay::Watcher::update (FUnknown*, int32 message)
{
	if (message == PlugController::kEditorSettingsChanged)
		owner.settingsChanged ();
}

void PlugSoundDisplay::settingsChanged ()
{
	model.setSettings (controller->getEditorSettings ());
	draw ();
	// A spectrum switched on starts moving at once.
	if (listening && !isAtRest ())
		setPeriod (kFramePeriodMs);
}

void PlugSoundDisplay::attachSpectrum (VSTGUI::CResponseView* view)
{
	if (view == spectrumView)
		return;
	if (spectrumView)
		viewWillDelete (spectrumView);
	spectrumView = view;
	if (spectrumView)
	{
		spectrumView->registerViewListener (this);
		spectrumView->setSpectrumRange (kSpectrumBottomDb, 0.);
	}
	draw ();
	updateListening ();
}

void PlugSoundDisplay::attachMeters (VSTGUI::CMeterView* view)
{
	if (view == meterView)
		return;
	if (meterView)
		viewWillDelete (meterView);
	meterView = view;
	if (meterView)
	{
		meterView->registerViewListener (this);
		meterView->setClipClickHandler ([this] (int bar) {
			model.clearClip (bar);
			draw ();
		});
	}
	draw ();
	updateListening ();
}

void PlugSoundDisplay::viewWillDelete (VSTGUI::CView* view)
{
	if (!view)
		return;
	if (view == spectrumView)
		spectrumView = nullptr;
	else if (view == meterView)
	{
		meterView->setClipClickHandler (nullptr);
		meterView = nullptr;
	}
	else
		return;
	view->unregisterViewListener (this);
	updateListening ();
}

// Listens, and keeps a timer, exactly while a view is there.
void PlugSoundDisplay::updateListening ()
{
	const bool wanted = spectrumView || meterView;
	if (wanted == listening)
		return;
	listening = wanted;
	if (listening)
	{
		// Dependents hear changes only while an editor is open (it brings the update handler).
		controller->addDependent (watcher);
		model.setSettings (controller->getEditorSettings ());
		controller->addSoundListener (this);
		framing = false;
		setPeriod (isAtRest () ? kIdlePeriodMs : kFramePeriodMs);
		controller->requestSound ();
	}
	else
	{
		controller->removeSoundListener (this);
		controller->removeDependent (watcher);
		if (timer)
			timer->stop ();
		timer = nullptr;
		framing = false;
	}
}

uint32_t PlugSoundDisplay::getTimerPeriod () const
{
	return timer && timer->isRunning () ? timer->getFireTime () : 0;
}

void PlugSoundDisplay::setPeriod (uint32_t periodMs)
{
	framing = periodMs == kFramePeriodMs;
	if (timer && timer->getFireTime () == periodMs)
		return;
	if (timer)
		timer->stop ();
	timer = VSTGUI::makeOwned<VSTGUI::CVSTGUITimer> ([this] (VSTGUI::CVSTGUITimer*) { tick (); }, periodMs, true);
}

void PlugSoundDisplay::onSound (const QXSoundBlock& block)
{
	model.hear (block);
}

bool PlugSoundDisplay::isAtRest () const
{
	// What is not shown is at rest.
	const double none = std::numeric_limits<double>::infinity ();
	return model.isAtRest (meterView ? meterView->getBottomDb () : none, spectrumView ? kSpectrumBottomDb : none);
}

void PlugSoundDisplay::tick ()
{
	if (!listening)
		return;
	// Time passes first, then the sound since the last tick comes in (at once when the processor is
	// in this process, else by the next tick), so that fresh peaks are drawn as they were heard.
	model.advance ((framing ? kFramePeriodMs : kIdlePeriodMs) / 1000.);
	controller->requestSound ();
	const bool sound = model.takeHeardSound ();
	if (!framing)
	{
		// Idle: nothing is drawn unless sound came.
		if (sound || !isAtRest ())
		{
			draw ();
			setPeriod (kFramePeriodMs);
		}
		return;
	}
	draw ();
	if (!sound && isAtRest ())
		setPeriod (kIdlePeriodMs);
}

void PlugSoundDisplay::draw ()
{
	if (spectrumView)
	{
		const std::vector<double>& hz = model.getFrequencies ();
		auto pointsOf = [&hz] (const std::vector<double>& levels) {
			std::vector<VSTGUI::CResponseView::Point> points;
			points.reserve (levels.size ());
			for (size_t i = 0; i < levels.size () && i < hz.size (); ++i)
				points.push_back ({hz[i], levels[i]});
			return points;
		};
		auto output = pointsOf (model.outputSpectrum ());
		auto input = pointsOf (model.inputSpectrum ());
		if (output != spectrumView->getSpectrum () || input != spectrumView->getSecondSpectrum ())
			spectrumView->setSpectra (std::move (output), std::move (input));
	}
	if (meterView)
	{
		std::vector<VSTGUI::CMeterView::Bar> bars;
		for (int i = 0; i < PlugSoundModel::kNumMeters; ++i)
		{
			const QXPeakMeter& m = model.meter (i);
			bars.push_back ({m.levelDb (), m.holdDb (), m.clipped ()});
		}
		meterView->setBars (bars);
	}
}

} // namespace Vst
} // namespace Steinberg
