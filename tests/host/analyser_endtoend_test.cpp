// The analyser and the meters end to end: the built bundle's processor, connected as a host does
// to a controller built in this process with its editor open offscreen (from the shipped
// description), the editor's frame timer on a clock advanced here in step with the processed
// audio. What is checked is what the editor draws and the controller's analyser under it; time is
// counted in processed audio and timer ticks.
#include "hostsupport.h"

#include "source/plugcontroller.h"
#include "source/plugsounddisplay.h"

#include "lib/cmeterview.h"
#include "lib/cresponseview.h"
#include "lib/manualeventloop.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "vst3/vst3editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

constexpr double kPi = 3.14159265358979323846;

double toDb (double amplitude)
{
	return 20. * std::log10 (amplitude);
}

// The bundle's processor with this process's controller and editor in place of the bundle's
// controller; audio is processed in steps of one millisecond, the clock advanced with it.
class Rig
{
public:
	explicit Rig (double rate) : sampleRate (rate)
	{
		module = QXTest::loadBuiltBundle ();
		if (!module)
			return;
		plugin = QXTest::makeInstance (module, rate, 4096, kSample32);
		if (!plugin)
			return;
		// The bundle's controller steps aside; this process's takes its place on the connection.
		processorPoint = FUnknownPtr<IConnectionPoint> (plugin->component ());
		FUnknownPtr<IConnectionPoint> theirs (plugin->controller ());
		if (!processorPoint || !theirs)
			return;
		processorPoint->disconnect (theirs);
		theirs->disconnect (processorPoint);
		plugin->start ();
		controller = owned (new PlugController);
		controller->initialize (&host);
		controller->connect (processorPoint);
		processorPoint->connect (controller);
		editor = owned (controller->createEditor (QX_RESOURCE_DIR "/plug.uidesc"));
		if (!editor || !editor->createFrame ())
			return;
		std::vector<CResponseView*> responses;
		editor->getFrame ()->getChildViewsOfType<CResponseView> (responses);
		std::vector<CMeterView*> meterViews;
		editor->getFrame ()->getChildViewsOfType<CMeterView> (meterViews);
		if (responses.size () != 1 || meterViews.size () != 1)
			return;
		response = responses.front ();
		meters = meterViews.front ();
	}
	~Rig ()
	{
		if (plugin)
			plugin->stop ();
		editor = nullptr;
		if (controller)
		{
			processorPoint->disconnect (controller);
			controller->disconnect (processorPoint);
			controller->terminate ();
		}
	}
	bool ready () const { return meters != nullptr; }

	// Processes this many milliseconds of the signal (both channels, sample index from the start
	// of the run), advancing the clock a millisecond at a time; stops early when `until` is true.
	// The milliseconds processed.
	int run (int ms, const std::function<float (int64_t)>& signal, const std::function<bool ()>& until = nullptr)
	{
		for (int step = 1; step <= ms; ++step)
		{
			const auto end = static_cast<int64_t> (std::llround ((elapsedMs + 1) * sampleRate / 1000.));
			const auto n = static_cast<int32> (end - frame);
			std::vector<float> in (static_cast<size_t> (n)),
			    out[2] = {std::vector<float> (in.size ()), std::vector<float> (in.size ())};
			for (int32 i = 0; i < n; ++i)
				in[static_cast<size_t> (i)] = signal (frame + i);
			float* inputs[2] = {in.data (), in.data ()};
			float* outputs[2] = {out[0].data (), out[1].data ()};
			plugin->process (inputs, outputs, n);
			frame = end;
			++elapsedMs;
			loop.advance (1);
			if (until && until ())
				return step;
		}
		return ms;
	}
	PlugSoundDisplay& display () { return controller->getSoundDisplay (); }
	// The drawn output spectrum's level at a frequency.
	double drawnDb (double hz) const
	{
		const auto& points = response->getSpectrum ();
		if (points.empty ())
			return -1000.;
		return CResponseView::levelAt (points, hz);
	}
	double drawnPeakDb () const
	{
		double peak = -1000.;
		for (const auto& p : response->getSpectrum ())
			peak = std::max (peak, p.gainDb);
		return peak;
	}
	double analyserDb (double hz) const
	{
		double level = 0.;
		controller->getSoundDisplay ().getModel ().outputLevels (&hz, &level, 1);
		return level;
	}

	double sampleRate;
	ManualEventLoop loop;
	TimerEventLoopScope loopScope {&loop};
	std::shared_ptr<QXHost::HostModule> module;
	std::unique_ptr<QXHost::PluginInstance> plugin;
	IPtr<IConnectionPoint> processorPoint;
	HostApplication host;
	IPtr<PlugController> controller;
	IPtr<VST3Editor> editor;
	CResponseView* response {nullptr};
	CMeterView* meters {nullptr};
	int64_t frame {0};
	int64_t elapsedMs {0};
};

std::function<float (int64_t)> sine (double amplitude, double hz, double rate, int64_t start = 0)
{
	return [=] (int64_t i) {
		return i < start ? 0.f : static_cast<float> (amplitude * std::sin (2. * kPi * hz * double (i - start) / rate));
	};
}

// The analyser's level at the tone, and the drawn spectrum's peak (level and frequency). Fast, so
// that three seconds settle the average (twenty time constants); the slow one once, for longer.
TEST (AnalyserEndToEnd, ASineAtMinus12dBFSReadsMinus12WithItsPeakWithinASixthOfAnOctave)
{
	const double amplitude = std::pow (10., -12. / 20.);
	struct Case
	{
		PlugEditorSettings::Speed speed;
		int ms;
		std::vector<double> frequencies;
	} cases[] = {
	    {PlugEditorSettings::Speed::fast,
	     3000,
	     {31.5, 40., 47., 100., 333., 1000., 2750., 5000., 7071., 10000., 12500., 16000.}},
	    {PlugEditorSettings::Speed::slow, 15000, {1000.}},
	};
	for (double rate : {44100., 48000.})
	{
		Rig rig (rate);
		ASSERT_TRUE (rig.ready ());
		for (const Case& c : cases)
		{
			rig.controller->setEditorSettings ({PlugEditorSettings::Analyser::output, c.speed});
			for (double hz : c.frequencies)
			{
				SCOPED_TRACE (testing::Message () << hz << " Hz at " << rate << " Hz, speed " << int (c.speed));
				rig.run (c.ms, sine (amplitude, hz, rate));
				EXPECT_NEAR (rig.analyserDb (hz), -12., 0.5) << "the controller's analyser";
				const auto& points = rig.response->getSpectrum ();
				ASSERT_FALSE (points.empty ());
				const auto peak = std::max_element (points.begin (), points.end (),
				                                    [] (const auto& a, const auto& b) { return a.gainDb < b.gainDb; });
				EXPECT_NEAR (peak->gainDb, -12., 0.5) << "the drawn peak";
				EXPECT_LE (std::abs (std::log2 (peak->frequencyHz / hz)), 1. / 6.)
				    << "peak drawn at " << peak->frequencyHz;
				// Silence between the tones lets the spectrum fall back.
				rig.run (c.ms, [] (int64_t) { return 0.f; });
			}
		}
	}
}

TEST (AnalyserEndToEnd, MetersReadTheTruePeakAndOneFullScaleSampleLightsTheClipUntilClicked)
{
	Rig rig (48000.);
	ASSERT_TRUE (rig.ready ());
	// A single sample of 0.3 in a quiet sine: the meters read it within 0.1 dB, in and out.
	const auto quiet = sine (0.01, 440., 48000.);
	rig.run (100, [&] (int64_t i) { return i == 1234 ? 0.3f : quiet (i); });
	for (int bar = 0; bar < 4; ++bar)
	{
		EXPECT_NEAR (rig.meters->getBar (bar).holdDb, toDb (0.3), 0.1) << "bar " << bar;
		EXPECT_NEAR (rig.display ().getModel ().meter (bar).holdDb (), toDb (0.3), 0.1);
		EXPECT_FALSE (rig.meters->getBar (bar).clipped);
	}
	rig.run (100, [&] (int64_t i) { return i == 6000 ? 1.f : quiet (i); });
	for (int bar = 0; bar < 4; ++bar)
		EXPECT_TRUE (rig.meters->getBar (bar).clipped) << "bar " << bar;
	// Lit long after, until clicked; a click on one puts out that one.
	rig.run (3000, [] (int64_t) { return 0.f; });
	EXPECT_TRUE (rig.meters->getBar (0).clipped);
	CRect light = rig.meters->getClipRect (2);
	CPoint where = light.getCenter ();
	rig.meters->localToFrame (where);
	rig.editor->getFrame ()->mouseDown (where, kLButton);
	EXPECT_FALSE (rig.meters->getBar (2).clipped);
	EXPECT_TRUE (rig.meters->getBar (3).clipped);
}

// The editor open and idle on silence; a tone starts at several offsets after it went idle (so at
// several moments of the idle timer's period), and each time the meters and the analyser (at either speed) show it within 100 ms of
// processed audio.
TEST (AnalyserEndToEnd, ATonesStartShowsWithin100Milliseconds)
{
	const double rate = 48000.;
	const double amplitude = std::pow (10., -12. / 20.);
	Rig rig (rate);
	ASSERT_TRUE (rig.ready ());
	for (auto speed : {PlugEditorSettings::Speed::slow, PlugEditorSettings::Speed::fast})
	{
		rig.controller->setEditorSettings ({PlugEditorSettings::Analyser::output, speed});
		for (int phase : {0, 7, 13, 21, 29, 37, 41, 49, 55, 59})
		{
			SCOPED_TRACE (testing::Message ()
			              << "speed " << int (speed) << ", starting " << phase << " ms into a period");
			const auto silence = [] (int64_t) { return 0.f; };
			rig.run (60000, silence,
			         [&] { return rig.display ().getTimerPeriod () == PlugSoundDisplay::kIdlePeriodMs; });
			ASSERT_EQ (rig.display ().getTimerPeriod (), PlugSoundDisplay::kIdlePeriodMs) << "idle on silence";
			rig.run (phase, silence);
			const int64_t start = rig.frame;
			const auto tone = sine (amplitude, 1000., rate, start);
			const int meterMs = rig.run (200, tone, [&] { return rig.meters->getBar (2).levelDb > -13.; });
			EXPECT_LE (meterMs, 100) << "the output meter";
			const int analyserMs = meterMs + rig.run (200, tone, [&] { return rig.drawnPeakDb () > -40.; });
			EXPECT_LE (analyserMs, 100) << "the analyser above -40 dBFS";
			EXPECT_EQ (rig.display ().getTimerPeriod (), PlugSoundDisplay::kFramePeriodMs);
			std::printf ("speed %d, %2d ms after idle: meter %d ms, analyser %d ms\n", int (speed), phase, meterMs,
			             analyserMs);
		}
	}
}

} // namespace
