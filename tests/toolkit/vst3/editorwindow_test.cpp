// Editors of the test controller attached to real host windows: the toolkit's timers run on the
// host loop of the editor opened last while several are open, and go back to the loop that was
// there before once all are closed.
#include "editorsession.h"
#include "realx.h"
#include "testcontroller.h"

#include "lib/cvstguitimer.h"
#include "lib/manualeventloop.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace QXTest;
using namespace VSTGUI;

struct OpenEditor
{
	IPtr<TestController> controller;
	IPtr<VST3Editor> editor;
	std::unique_ptr<QXHost::EditorSession> session;
};

class EditorWindows : public testing::Test
{
protected:
	void SetUp () override
	{
		QX_SKIP_WITHOUT_DISPLAY ();
		path = testing::TempDir () + "qx_editor_windows.uidesc";
		std::ofstream (path) << R"(<vstgui-ui-description version="1">
	<control-tags><control-tag name="Gain" tag="1"/></control-tags>
	<template name="view" size="120, 80">
		<view class="CSlider" origin="10, 10" size="100, 20" control-tag="Gain"/>
	</template>
</vstgui-ui-description>)";
	}

	void open (OpenEditor& e)
	{
		e.controller = owned (new TestController);
		e.controller->initialize (nullptr);
		e.editor = owned (new VST3Editor (e.controller, "view", path.c_str ()));
		std::string error;
		e.session = QXHost::EditorSession::open (e.editor, loop, {}, &error);
		ASSERT_TRUE (e.session) << error;
		ASSERT_TRUE (e.session->waitForFirstPaint ());
	}

	void close (OpenEditor& e)
	{
		e.session->close ();
		EXPECT_EQ (e.session->runLoop ().getNbEventHandlers (), 0u);
		EXPECT_EQ (e.session->runLoop ().getNbTimers (), 0u);
		e.session.reset ();
		e.editor = nullptr;
		e.controller->terminate ();
	}

	std::string path;
	QXHost::PollLoop loop;
};

TEST_F (EditorWindows, TimersRunOnTheLastOpenedEditorsHostLoop)
{
	ManualEventLoop before;
	TimerEventLoopScope scope (&before);
	auto timer = makeOwned<CVSTGUITimer> ([] (CVSTGUITimer*) {}, 1000, true);
	ASSERT_EQ (before.getNbTimers (), 1u);

	OpenEditor first, second;
	open (first);
	EXPECT_EQ (before.getNbTimers (), 0u);
	EXPECT_EQ (first.session->runLoop ().getNbTimers (), 1u);
	open (second);
	EXPECT_EQ (first.session->runLoop ().getNbTimers (), 0u);
	EXPECT_EQ (second.session->runLoop ().getNbTimers (), 1u);

	close (first); // the second is still open and keeps the timers
	EXPECT_EQ (second.session->runLoop ().getNbTimers (), 1u);

	close (second); // the running timer moves back, leaving nothing registered with the host
	EXPECT_EQ (getTimerEventLoop (), &before);
	EXPECT_EQ (before.getNbTimers (), 1u);
	EXPECT_TRUE (timer->isRunning ());
}

} // namespace
