// The built bundle's plug-in loaded the way a host loads it, its controller talking to a host that
// records edits and offers context menus, and its editor opened in a host window of the platform's.
// The bundle editor tests of both platforms build on it.
#pragma once

#include "bandslider.h"
#include "editorsession.h"
#include "hostmodule.h"
#include "menuhandler.h"
#include "plugininstance.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QXTest {

class BundleEditorFixture : public testing::Test
{
protected:
	void SetUp () override
	{
		std::string error;
		module = QXHost::HostModule::load (QX_TEST_BUNDLE, error);
		ASSERT_TRUE (module) << error;
		plugin = QXHost::PluginInstance::create (module, error);
		ASSERT_TRUE (plugin) << error;
		controller ()->setComponentHandler (&handler);
	}
	void TearDown () override
	{
		session.reset ();
		view = nullptr;
		if (plugin)
			controller ()->setComponentHandler (nullptr);
		plugin.reset ();
		module.reset ();
	}

	Steinberg::Vst::IEditController* controller () const { return plugin->controller (); }

	// Creates the controller's editor view, opens it in a host window and waits for its first paint.
	void openEditor (const QXHost::EditorOptions& options = {})
	{
		view = Steinberg::owned (controller ()->createView (Steinberg::Vst::ViewType::kEditor));
		ASSERT_TRUE (view);
		std::string error;
		session = QXHost::EditorSession::open (view, loop, options, &error);
		ASSERT_TRUE (session) << error;
		ASSERT_TRUE (session->waitForFirstPaint ());
	}

	// The band's slider as the bundle's description lays it out; null (a failure) when it cannot be read.
	std::unique_ptr<BandSliderGeometry> band (Steinberg::Vst::ParamID id)
	{
		std::string error;
		auto geometry = BandSliderGeometry::load (QX_TEST_BUNDLE, static_cast<int32_t> (id), error);
		EXPECT_TRUE (geometry) << error;
		return geometry;
	}

	// After a right-click at point on the band's slider: the host made one menu, for the band,
	// popped up at point and released it, and nothing was edited.
	void expectOnlyTheBandsMenuAt (Steinberg::Vst::ParamID id, const VSTGUI::CPoint& point)
	{
		using Steinberg::UCoord;
		ASSERT_EQ (handler.menus.size (), 1u);
		const RecordedMenu& menu = *handler.menus[0];
		EXPECT_EQ (menu.paramID, std::optional<Steinberg::Vst::ParamID> (id));
		const std::vector<std::pair<UCoord, UCoord>> popups {
		    {static_cast<UCoord> (point.x), static_cast<UCoord> (point.y)}};
		EXPECT_EQ (menu.popups, popups);
		EXPECT_TRUE (menu.released);
		EXPECT_TRUE (handler.calls.empty ());
		EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (id), 0.5);
	}

	MenuHandler handler;
	std::shared_ptr<QXHost::HostModule> module;
	std::unique_ptr<QXHost::PluginInstance> plugin;
	QXHost::PollLoop loop;
	Steinberg::IPtr<Steinberg::IPlugView> view;
	std::unique_ptr<QXHost::EditorSession> session;
};

} // namespace QXTest
