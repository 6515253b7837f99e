// A fixture for tests of the plug-in's own editor, offscreen: the plug-in's controller with a
// recording host handler, its editor built from the shipped description and a manual event loop
// that runs the editor's timers when a test says so.
#pragma once

#include "recordinghandler.h"

#include "source/plugcontroller.h"

#include "lib/cvstguitimer.h"
#include "lib/manualeventloop.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "vst3/vst3editor.h"

#include <gtest/gtest.h>

namespace QXTest {

class PlugEditorFixture : public testing::Test
{
protected:
	// The controller, initialised, with the recording handler as its host's; no editor yet.
	void SetUp () override
	{
		controller = Steinberg::owned (new Steinberg::Vst::PlugController);
		ASSERT_EQ (controller->initialize (&hostApplication), Steinberg::kResultOk);
		controller->setComponentHandler (&handler);
	}
	void TearDown () override
	{
		editor = nullptr;
		if (!controller)
			return;
		controller->setComponentHandler (nullptr);
		controller->terminate ();
	}

	// A new editor on the shipped description, with its frame (in place of the last one).
	void openEditor ()
	{
		editor = Steinberg::owned (controller->createEditor (QX_RESOURCE_DIR "/plug.uidesc"));
		ASSERT_TRUE (editor && editor->createFrame ()) << (editor ? editor->getError () : "no editor");
	}
	VSTGUI::CFrame* frame () const { return editor->getFrame (); }

	Steinberg::Vst::HostApplication hostApplication;
	VSTGUI::ManualEventLoop loop;
	VSTGUI::TimerEventLoopScope loopScope {&loop};
	RecordingHandler handler;
	Steinberg::IPtr<Steinberg::Vst::PlugController> controller;
	Steinberg::IPtr<VSTGUI::VST3Editor> editor;
};

} // namespace QXTest
