// The response the editor draws, against the response measured through the built bundle: steady
// sines through the processor at the band centres, between bands and near the top of the range,
// for random settings at 44.1 and 48 kHz. The drawing's data comes from the response panel of an
// editor built in this process from the shipped description, at the rate the processor told it.
#include "hostsupport.h"

#include "source/plugcatalogue.h"
#include "source/plugcontroller.h"
#include "source/plugresponsecontroller.h"

#include "lib/cresponseview.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "vst3/vst3editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using QXHost::ParameterChanges;

constexpr int kBlock = 4096;

// The frequencies measured: every band centre, the point halfway (in log frequency) between each
// pair of neighbours, and two near the top of the drawn range.
std::vector<double> testFrequencies ()
{
	std::vector<double> hz;
	for (int band = 0; band < QXBands::kNumBands; ++band)
	{
		hz.push_back (QXBands::kCentreHz[static_cast<size_t> (band)]);
		if (band + 1 < QXBands::kNumBands)
			hz.push_back (std::sqrt (double (QXBands::kCentreHz[static_cast<size_t> (band)]) *
			                         QXBands::kCentreHz[static_cast<size_t> (band + 1)]));
	}
	hz.push_back (18500.);
	hz.push_back (19750.);
	return hz;
}

// The editor's drawing for these values at this rate, as the controller would show it.
std::vector<VSTGUI::CResponseView::Point> drawnResponse (const std::vector<std::pair<ParamID, double>>& values,
                                                         double rate)
{
	HostApplication host;
	auto controller = owned (new PlugController);
	controller->initialize (&host);
	std::vector<VSTGUI::CResponseView::Point> points;
	{
		auto editor = owned (controller->createEditor (QX_RESOURCE_DIR "/plug.uidesc"));
		EXPECT_TRUE (editor && editor->createFrame ());
		if (!editor || !editor->getFrame ())
			return points;
		IPtr<IMessage> message = owned (new HostMessage);
		message->setMessageID ("QXSampleRate");
		message->getAttributes ()->setFloat ("sampleRate", rate);
		controller->notify (message);
		for (const auto& [id, value] : values)
			controller->setParamNormalized (id, value);
		std::vector<VSTGUI::CResponseView*> views;
		editor->getFrame ()->getChildViewsOfType<VSTGUI::CResponseView> (views);
		auto panel = dynamic_cast<PlugResponseController*> (views.at (0)->getParentView ()->getController ());
		panel->recompute ();
		points = views.at (0)->getResponse ();
	}
	controller->terminate ();
	return points;
}

TEST (ResponseMeasured, TheDrawnCurveIsWhatTheAudioGets)
{
	auto module = QXTest::loadBuiltBundle ();
	ASSERT_TRUE (module);
	std::mt19937 random (11);
	std::uniform_real_distribution<double> unit (0., 1.);
	const auto frequencies = testFrequencies ();
	for (double rate : {44100., 48000.})
	{
		for (int round = 0; round < 3; ++round)
		{
			std::vector<std::pair<ParamID, double>> values {{Catalogue::kLevelId, 0.55 + 0.45 * unit (random)}};
			for (ParamID id = 1; id <= 31; ++id)
				values.emplace_back (id, unit (random) < 0.4 ? 0.5 : unit (random));
			const auto drawn = drawnResponse (values, rate);
			ASSERT_FALSE (drawn.empty ());

			auto plugin = QXTest::makeInstance (module, rate, kBlock, kSample64);
			ASSERT_TRUE (plugin);
			plugin->start ();
			ParameterChanges changes;
			for (const auto& [id, value] : values)
				changes.add (id, 0, value);
			ParameterChanges* first = &changes;
			for (double hz : frequencies)
			{
				const double measured = QXTest::measureGainDb (*plugin, rate, hz, first);
				first = nullptr;
				EXPECT_NEAR (VSTGUI::CResponseView::levelAt (drawn, hz), measured, 0.05)
				    << rate << " Hz, round " << round << ", at " << hz << " Hz";
			}
			plugin->stop ();
		}
	}
}

} // namespace
