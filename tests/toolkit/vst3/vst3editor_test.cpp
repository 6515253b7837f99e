// The editor without a window: its view tree from a description, the parameter binding both
// ways, what stays unbound, description errors, and the host-facing view interfaces.
#include "menuhandler.h"
#include "testcontroller.h"

#include "lib/controls/cbuttons.h"
#include "lib/controls/cparamdisplay.h"
#include "lib/controls/cslider.h"
#include "vst3/parameterbinding.h"

#include "pluginterfaces/base/keycodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using namespace QXTest;
using namespace VSTGUI;

const char* const kDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
	<control-tags>
		<control-tag name="Gain" tag="1"/>
		<control-tag name="Switch" tag="2"/>
		<control-tag name="Private" tag="3"/>
		<control-tag name="Orphan" tag="99"/>
	</control-tags>
	<template name="view" size="300, 200">
		<view class="CSlider" origin="10, 10" size="20, 101" control-tag="Gain" orientation="vertical"/>
		<view class="CParamDisplay" origin="40, 10" size="60, 20" control-tag="Gain"/>
		<view class="COnOffButton" origin="40, 40" size="40, 20" control-tag="Switch"/>
		<view class="CSlider" origin="110, 10" size="20, 101" control-tag="Private" orientation="vertical"/>
		<view class="CSlider" origin="140, 10" size="20, 101" control-tag="Orphan" orientation="vertical"/>
		<view class="CViewContainer" origin="170, 10" size="100, 150" sub-controller="Box">
			<view class="CSlider" origin="0, 0" size="20, 101" control-tag="Gain" orientation="vertical"/>
		</view>
	</template>
</vstgui-ui-description>
)";

std::string writeFile (const std::string& name, const std::string& text)
{
	const std::string path = testing::TempDir () + name;
	std::ofstream (path) << text;
	return path;
}

class EditorOffscreen : public testing::Test
{
protected:
	void SetUp () override
	{
		controller = owned (new TestController);
		controller->initialize (nullptr);
		controller->setComponentHandler (&handler);
		const std::string path = writeFile ("qx_editor_offscreen.uidesc", kDescription);
		editor = owned (new VST3Editor (controller, "view", path.c_str ()));
		ASSERT_TRUE (editor->isUsable ()) << editor->getError ();
	}
	void TearDown () override
	{
		editor = nullptr;
		controller->terminate ();
	}

	void open ()
	{
		ASSERT_TRUE (editor->createFrame ()) << editor->getError ();
		std::vector<CControl*> controls;
		editor->getFrame ()->getChildViewsOfType<CControl> (controls, true);
		ASSERT_EQ (controls.size (), 6u);
		gain = controls[0];
		display = dynamic_cast<CParamDisplay*> (controls[1]);
		button = controls[2];
		privateSlider = controls[3];
		orphan = controls[4];
		boxSlider = controls[5];
		ASSERT_TRUE (display);
	}

	// A press, a move and a release on a vertical slider whose top is at y = 10.
	void drag (double x, double fromY, double toY)
	{
		CFrame* frame = editor->getFrame ();
		frame->mouseDown (CPoint (x, fromY), CButtonState (kLButton));
		frame->mouseMoved (CPoint (x, toY), CButtonState (kLButton));
		frame->mouseUp (CPoint (x, toY), CButtonState (kLButton));
	}

	RecordingHandler handler;
	IPtr<TestController> controller;
	IPtr<VST3Editor> editor;
	CControl* gain {nullptr};
	CParamDisplay* display {nullptr};
	CControl* button {nullptr};
	CControl* privateSlider {nullptr};
	CControl* orphan {nullptr};
	CControl* boxSlider {nullptr};
};

TEST_F (EditorOffscreen, BoundControlsStartAtTheParameterValuesWithTheParameterText)
{
	controller->setParamNormalized (kGain, 0.3);
	controller->setParamNormalized (kSwitch, 1.);
	open ();
	EXPECT_FLOAT_EQ (gain->getValueNormalized (), 0.3f);
	EXPECT_EQ (display->getDisplayString (), "30%");
	EXPECT_FLOAT_EQ (button->getValueNormalized (), 1.f);
	EXPECT_TRUE (handler.calls.empty ());
}

TEST_F (EditorOffscreen, ADragIsOneEditGestureThatTheControllerAndTheHostFollow)
{
	open ();
	drag (20., 60., -50.); // from the middle to beyond the top, where the value is 1
	ASSERT_GE (handler.calls.size (), 3u);
	EXPECT_EQ (handler.calls.front (), "begin 1");
	EXPECT_EQ (handler.calls.back (), "end 1");
	for (size_t i = 1; i + 1 < handler.calls.size (); ++i)
		EXPECT_EQ (handler.calls[i], "perform 1");
	EXPECT_FLOAT_EQ (gain->getValueNormalized (), 1.f);
	EXPECT_DOUBLE_EQ (controller->getParamNormalized (kGain), 1.);
	EXPECT_DOUBLE_EQ (handler.performed.back (), 1.);
	EXPECT_EQ (display->getDisplayString (), "100%");
	EXPECT_FLOAT_EQ (boxSlider->getValueNormalized (), 0.f); // same tag, other controller
}

TEST_F (EditorOffscreen, HostChangesMoveEveryBoundControlWithoutEchoingToTheHost)
{
	open ();
	controller->setParamNormalized (kGain, 0.25);
	controller->setParamNormalized (kSwitch, 1.);
	EXPECT_FLOAT_EQ (gain->getValueNormalized (), 0.25f);
	EXPECT_EQ (display->getDisplayString (), "25%");
	EXPECT_FLOAT_EQ (button->getValueNormalized (), 1.f);
	EXPECT_TRUE (handler.calls.empty ());

	// The button toggled by a click reaches the host as a whole gesture.
	editor->getFrame ()->mouseDown (CPoint (50., 50.), CButtonState (kLButton));
	EXPECT_EQ (handler.calls, (std::vector<std::string> {"begin 2", "perform 2", "end 2"}));
	EXPECT_DOUBLE_EQ (controller->getParamNormalized (kSwitch), 0.);
}

TEST_F (EditorOffscreen, PrivateUnknownAndSubControllerControlsStayUnbound)
{
	open ();
	const auto* binding = editor->getParameterBinding ();
	EXPECT_TRUE (binding->isBound (gain));
	EXPECT_FALSE (binding->isBound (privateSlider));
	EXPECT_FALSE (binding->isBound (orphan));
	EXPECT_FALSE (binding->isBound (boxSlider));

	drag (120., 60., -50.);
	drag (150., 60., -50.);
	drag (180., 60., -50.);
	EXPECT_TRUE (handler.calls.empty ());
	EXPECT_DOUBLE_EQ (controller->getParamNormalized (kPrivate), 0.5);
	EXPECT_DOUBLE_EQ (controller->getParamNormalized (kGain), 0.5);
	ASSERT_TRUE (controller->lastBox);
	EXPECT_GT (controller->lastBox->changes, 0);

	controller->setParamNormalized (kPrivate, 0.9);
	EXPECT_FLOAT_EQ (privateSlider->getValueNormalized (), 1.f); // where the drag left it
}

TEST_F (EditorOffscreen, ClosingMidDragEndsTheGestureAtTheHost)
{
	open ();
	editor->getFrame ()->mouseDown (CPoint (20., 30.), CButtonState (kLButton));
	ASSERT_EQ (handler.calls.front (), "begin 1");
	editor->destroyFrame ();
	EXPECT_EQ (handler.calls.back (), "end 1");
	EXPECT_EQ (std::count (handler.calls.begin (), handler.calls.end (), "end 1"), 1);

	// Nothing observes the parameter any more.
	handler.calls.clear ();
	controller->setParamNormalized (kGain, 0.1);
	EXPECT_TRUE (handler.calls.empty ());
}

TEST_F (EditorOffscreen, HostFacingViewInterfaces)
{
	EXPECT_EQ (editor->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
	EXPECT_EQ (editor->isPlatformTypeSupported (kPlatformTypeHWND), kResultFalse);
	EXPECT_EQ (editor->canResize (), kResultTrue);
	ViewRect size;
	ASSERT_EQ (editor->getSize (&size), kResultTrue);
	EXPECT_EQ (size.getWidth (), 300);
	EXPECT_EQ (size.getHeight (), 200);
	// The nearest size of the template's aspect.
	ViewRect wanted (0, 0, 500, 500);
	EXPECT_EQ (editor->checkSizeConstraint (&wanted), kResultTrue);
	EXPECT_EQ (wanted.getWidth (), 577);
	EXPECT_EQ (wanted.getHeight (), 385);

	// Attaching needs the host's run loop, which comes with its plug frame.
	EXPECT_EQ (editor->attached (reinterpret_cast<void*> (1), kPlatformTypeX11EmbedWindowID), kResultFalse);
	EXPECT_NE (editor->getError ().find ("run loop"), std::string::npos) << editor->getError ();
	EXPECT_EQ (controller->opened, 0);
	EXPECT_EQ (editor->removed (), kResultFalse);

	FUnknownPtr<IPlugViewContentScaleSupport> scaling (static_cast<IPlugView*> (editor));
	ASSERT_TRUE (scaling);
	EXPECT_EQ (scaling->setContentScaleFactor (2.f), kResultTrue);
	editor->getSize (&size);
	EXPECT_EQ (size.getWidth (), 600);
	EXPECT_EQ (size.getHeight (), 400);

	// The host asks which parameter is under a point of the editor (in its pixels).
	open ();
	FUnknownPtr<Vst::IParameterFinder> finder (static_cast<IPlugView*> (editor));
	ASSERT_TRUE (finder);
	ParamID found = 0;
	EXPECT_EQ (finder->findParameter (2 * 20, 2 * 50, found), kResultTrue);
	EXPECT_EQ (found, kGain);
	EXPECT_EQ (finder->findParameter (2 * 150, 2 * 50, found), kResultFalse); // the orphan
}

struct BrokenDescription
{
	const char* what;
	const char* fileName; // null: not written
	const char* text;
	const char* templateName;
};

class EditorDescriptionErrors : public testing::TestWithParam<BrokenDescription>
{};

TEST_P (EditorDescriptionErrors, MakeAClearErrorAndNoEditor)
{
	const auto& c = GetParam ();
	auto controller = owned (new TestController);
	controller->initialize (nullptr);
	const std::string path = c.fileName ? writeFile (c.fileName, c.text) : testing::TempDir () + "qx_no_such.uidesc";
	auto editor = owned (new VST3Editor (controller, c.templateName, path.c_str ()));

	EXPECT_FALSE (editor->isUsable ()) << c.what;
	EXPECT_NE (editor->getError (), "") << c.what;
	EXPECT_EQ (editor->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
	EXPECT_EQ (editor->attached (reinterpret_cast<void*> (1), kPlatformTypeX11EmbedWindowID), kResultFalse);
	EXPECT_FALSE (editor->createFrame ());
	EXPECT_EQ (editor->getFrame (), nullptr);
	editor = nullptr;
	controller->terminate ();
}

INSTANTIATE_TEST_SUITE_P (
    Cases, EditorDescriptionErrors,
    testing::Values (BrokenDescription {"missing file", nullptr, "", "view"},
                     BrokenDescription {"malformed XML", "qx_malformed.uidesc",
                                        "<vstgui-ui-description><template name=\"view\" size=\"10, 10\">", "view"},
                     BrokenDescription {"no such template", "qx_other_template.uidesc",
                                        "<vstgui-ui-description version=\"1\"><template name=\"other\" "
                                        "size=\"10, 10\"/></vstgui-ui-description>",
                                        "view"},
                     BrokenDescription {"a view class the toolkit lacks", "qx_unknown_class.uidesc",
                                        "<vstgui-ui-description version=\"1\"><template name=\"view\" "
                                        "size=\"10, 10\"><view class=\"CKnob\" size=\"5, 5\"/></template>"
                                        "</vstgui-ui-description>",
                                        "view"}));

TEST_F (EditorOffscreen, ArrowKeysMoveTheLastClickedSliderAsWholeEditGestures)
{
	open ();
	EXPECT_EQ (editor->onKeyDown (0, KEY_UP, 0), kResultFalse) << "no slider was clicked yet";

	drag (20., 60., 60.);
	const float start = gain->getValueNormalized ();
	handler.calls.clear ();
	struct Case
	{
		int16 key;
		int16 modifiers;
		float change;
	};
	const Case cases[] = {{KEY_UP, 0, 0.1f}, {KEY_RIGHT, 0, 0.1f}, {KEY_DOWN, kShiftKey, -0.01f}, {KEY_LEFT, 0, -0.1f}};
	float expected = start;
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.key);
		expected += c.change;
		EXPECT_EQ (editor->onKeyDown (0, c.key, c.modifiers), kResultTrue);
		EXPECT_FLOAT_EQ (gain->getValueNormalized (), expected);
		EXPECT_FLOAT_EQ (static_cast<float> (controller->getParamNormalized (kGain)), expected);
		const std::vector<std::string> gesture {"begin 1", "perform 1", "end 1"};
		EXPECT_EQ (handler.calls, gesture);
		handler.calls.clear ();
	}
	// Keys the editor has no use for go back to the host.
	EXPECT_EQ (editor->onKeyDown ('a', 0, 0), kResultFalse);
	EXPECT_EQ (editor->onKeyUp (0, KEY_UP, 0), kResultFalse);
	EXPECT_EQ (editor->onKeyDown (0, KEY_ESCAPE, 0), kResultFalse) << "no drag to cancel";
	EXPECT_TRUE (handler.calls.empty ());
}

TEST_F (EditorOffscreen, EscapeDuringADragPutsTheValueBackAndEndsTheGesture)
{
	open ();
	CFrame* frame = editor->getFrame ();
	const float start = gain->getValueNormalized ();
	frame->mouseDown (CPoint (20., 60.), CButtonState (kLButton));
	frame->mouseMoved (CPoint (20., 20.), CButtonState (kLButton));
	ASSERT_NE (gain->getValueNormalized (), start);

	EXPECT_EQ (editor->onKeyDown (0, KEY_ESCAPE, 0), kResultTrue);
	EXPECT_FLOAT_EQ (gain->getValueNormalized (), start);
	EXPECT_FLOAT_EQ (static_cast<float> (controller->getParamNormalized (kGain)), start);
	EXPECT_EQ (handler.calls.back (), "end 1");
	EXPECT_FALSE (frame->isMouseGestureActive ());

	// The release that follows belongs to no gesture.
	const size_t calls = handler.calls.size ();
	frame->mouseUp (CPoint (20., 20.), CButtonState (kLButton));
	EXPECT_EQ (handler.calls.size (), calls);
}

TEST_F (EditorOffscreen, RightClickShowsTheHostsMenuOfTheParameterWithTheDelegatesEntries)
{
	MenuHandler menus;
	controller->setComponentHandler (&menus);
	editor->setContentScaleFactor (2.f);
	open ();
	CFrame* frame = editor->getFrame ();
	const float start = gain->getValueNormalized ();

	EXPECT_EQ (frame->mouseDown (CPoint (20., 60.), CButtonState (kRButton)), kMouseEventHandled);
	EXPECT_FALSE (frame->isMouseGestureActive ());
	ASSERT_EQ (menus.menus.size (), 1u);
	const RecordedMenu& menu = *menus.menus[0];
	EXPECT_EQ (menu.paramID, std::optional<ParamID> (kGain));
	const std::vector<std::string> titles {"Reset all", "", "Unavailable"};
	EXPECT_EQ (menu.titles, titles);
	const std::vector<int32> flags {0, IContextMenuItem::kIsSeparator, IContextMenuItem::kIsDisabled};
	EXPECT_EQ (menu.flags, flags);
	const std::vector<std::pair<UCoord, UCoord>> popups {{40, 120}}; // the view's pixels at scale 2
	EXPECT_EQ (menu.popups, popups);
	EXPECT_TRUE (menu.released);
	EXPECT_TRUE (menus.calls.empty ()) << "no edit";
	EXPECT_EQ (gain->getValueNormalized (), start);

	// The host calls the delegate's entry through the target it was given.
	ASSERT_TRUE (menu.targets[0]);
	EXPECT_EQ (menu.targets[0]->executeMenuItem (menu.tags[0]), kResultTrue);
	EXPECT_EQ (controller->menuPicks, 1);
	EXPECT_EQ (menu.targets[2]->executeMenuItem (menu.tags[2]), kResultFalse) << "disabled";
	EXPECT_EQ (controller->menuPicks, 1);

	// Away from any parameter the host is asked for its generic menu.
	frame->mouseDown (CPoint (290., 190.), CButtonState (kRButton));
	ASSERT_EQ (menus.menus.size (), 2u);
	EXPECT_FALSE (menus.menus[1]->paramID.has_value ());
	controller->setComponentHandler (&handler);
}

TEST_F (EditorOffscreen, RightClickWithoutAHostMenuDoesNothing)
{
	MenuHandler refusing;
	refusing.offersMenus = false;
	for (IComponentHandler* host :
	     {static_cast<IComponentHandler*> (&refusing), static_cast<IComponentHandler*> (&handler)})
	{
		controller->setComponentHandler (host);
		open ();
		CFrame* frame = editor->getFrame ();
		const float start = gain->getValueNormalized ();
		EXPECT_EQ (frame->mouseDown (CPoint (20., 60.), CButtonState (kRButton)), kMouseEventHandled);
		frame->mouseMoved (CPoint (20., 20.), CButtonState (kRButton));
		frame->mouseUp (CPoint (20., 20.), CButtonState (kRButton));
		EXPECT_FALSE (frame->isMouseGestureActive ());
		EXPECT_EQ (gain->getValueNormalized (), start);
		editor->destroyFrame ();
	}
	EXPECT_TRUE (handler.calls.empty ());
	EXPECT_TRUE (refusing.calls.empty ());
	EXPECT_TRUE (refusing.menus.empty ());
	controller->setComponentHandler (&handler);
}

// One edit of a description never blanks the editor: what the loader cannot use is passed over
// and said once on standard error, however often the host opens the editor.
TEST (EditorDescriptionWarnings, AnAttributeTheLoaderCannotUseLeavesTheEditorWorking)
{
	std::string text = kDescription;
	const std::string gain = "control-tag=\"Gain\" orientation=\"vertical\"/>";
	text.replace (text.find (gain), gain.size (),
	              "control-tag=\"Gain\" orientation=\"vertical\" colour=\"red\" zoom-factor=\"x\"/>");
	const std::string path = writeFile ("qx_editor_warnings.uidesc", text);
	auto controller = owned (new TestController);
	controller->initialize (nullptr);
	testing::internal::CaptureStderr ();
	for (int open = 0; open < 2; ++open)
	{
		auto editor = owned (new VST3Editor (controller, "view", path.c_str ()));
		ASSERT_TRUE (editor->isUsable ()) << editor->getError ();
		ASSERT_TRUE (editor->createFrame ()) << editor->getError ();
		EXPECT_EQ (editor->getUIDescription ()->getWarnings ().size (), 2u);
		controller->setParamNormalized (kGain, open ? 0.25 : 0.75);
		std::vector<CControl*> controls;
		editor->getFrame ()->getChildViewsOfType<CControl> (controls, true);
		ASSERT_FALSE (controls.empty ());
		EXPECT_FLOAT_EQ (controls.front ()->getValueNormalized (), open ? 0.25f : 0.75f) << "still bound";
		editor->destroyFrame ();
	}
	const std::string printed = testing::internal::GetCapturedStderr ();
	EXPECT_EQ (std::count (printed.begin (), printed.end (), '\n'), 2) << printed;
	EXPECT_NE (printed.find (path + ":"), std::string::npos) << printed;
	EXPECT_NE (printed.find ("unknown attribute 'colour'"), std::string::npos) << printed;
	controller->terminate ();
}

TEST (EditorDescriptionWarnings, AnEditorThatCannotOpenSaysWhyOnce)
{
	const std::string path = writeFile ("qx_editor_unknown_class.uidesc",
	                                    "<vstgui-ui-description version=\"1\"><template name=\"view\" size=\"10, 10\">"
	                                    "<view class=\"CKnob\" size=\"5, 5\"/></template></vstgui-ui-description>");
	auto controller = owned (new TestController);
	controller->initialize (nullptr);
	testing::internal::CaptureStderr ();
	for (int open = 0; open < 2; ++open)
		EXPECT_FALSE (owned (new VST3Editor (controller, "view", path.c_str ()))->isUsable ());
	const std::string printed = testing::internal::GetCapturedStderr ();
	EXPECT_EQ (std::count (printed.begin (), printed.end (), '\n'), 1) << printed;
	EXPECT_NE (printed.find ("unknown view class 'CKnob'"), std::string::npos) << printed;
	controller->terminate ();
}

TEST (EditorLifetime, ParametersReachTheirObserversOnlyWhileAnEditorExists)
{
	ASSERT_EQ (FObject::getUpdateHandler (), nullptr);
	auto controller = owned (new TestController);
	controller->initialize (nullptr);
	const std::string path = writeFile ("qx_editor_lifetime.uidesc", kDescription);
	{
		auto first = owned (new VST3Editor (controller, "view", path.c_str ()));
		auto second = owned (new VST3Editor (controller, "view", path.c_str ()));
		EXPECT_NE (FObject::getUpdateHandler (), nullptr);
		ASSERT_TRUE (second->createFrame ());
		first = nullptr;
		ASSERT_NE (FObject::getUpdateHandler (), nullptr);
		controller->setParamNormalized (kGain, 0.75);
		std::vector<CControl*> controls;
		second->getFrame ()->getChildViewsOfType<CControl> (controls, true);
		EXPECT_FLOAT_EQ (controls.front ()->getValueNormalized (), 0.75f);
	}
	EXPECT_EQ (FObject::getUpdateHandler (), nullptr);
	controller->setParamNormalized (kGain, 0.5); // no observer left to reach
	controller->terminate ();
}

} // namespace
