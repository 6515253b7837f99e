// The controller's editor entry points and the about box, on offscreen editors built from small
// descriptions: what the label shows for the button's values, which label wins, and views that go
// before the about controller does.
#include "source/plugcontroller.h"
#include "source/plugaboutcontroller.h"

#include "lib/controls/cbuttons.h"
#include "lib/controls/cparamdisplay.h"
#include "vst3/vst3editor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

const std::string kVersionLine = std::string ("2.0.2, VST3 ") + QX_VST3_ARCH;

std::string description (const std::string& aboutViews)
{
	return R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
	<template name="view" size="400, 100">
		<view class="CViewContainer" origin="0, 0" size="400, 40" sub-controller="AboutController">
)" + aboutViews +
	       R"(
		</view>
	</template>
</vstgui-ui-description>
)";
}

const char* const kLabel = R"(<view class="CTextLabel" origin="0, 0" size="200, 20"/>)";
const char* const kSecondLabel = R"(<view class="CTextLabel" origin="0, 20" size="200, 20"/>)";
const char* const kButton = R"(<view class="COnOffButton" origin="300, 0" size="60, 20" title="ABOUT"/>)";

class AboutBox : public testing::Test
{
protected:
	void SetUp () override
	{
		controller = owned (new PlugController);
		ASSERT_EQ (controller->initialize (nullptr), kResultOk);
	}
	void TearDown () override
	{
		editor = nullptr;
		controller->terminate ();
	}

	void open (const std::string& aboutViews)
	{
		// A file of this test's own: the cases run as parallel processes.
		const std::string path = testing::TempDir () + "qx_about_" +
		                         testing::UnitTest::GetInstance ()->current_test_info ()->name () + ".uidesc";
		std::ofstream (path) << description (aboutViews);
		editor = owned (new VST3Editor (controller, "view", path.c_str ()));
		ASSERT_TRUE (editor->createFrame ()) << editor->getError ();
		editor->getFrame ()->getChildViewsOfType<CTextLabel> (labels, true);
		std::vector<COnOffButton*> buttons;
		editor->getFrame ()->getChildViewsOfType<COnOffButton> (buttons, true);
		ASSERT_EQ (buttons.size (), 1u);
		button = buttons.front ();
	}

	void click () { editor->getFrame ()->mouseDown (CPoint (330., 10.), CButtonState (kLButton)); }

	IPtr<PlugController> controller;
	IPtr<VST3Editor> editor;
	std::vector<CTextLabel*> labels;
	COnOffButton* button {nullptr};
};

TEST_F (AboutBox, TheButtonShowsAndHidesTheVersionLine)
{
	ASSERT_NO_FATAL_FAILURE (open (std::string (kLabel) + kButton));
	ASSERT_EQ (labels.size (), 1u);
	EXPECT_EQ (labels[0]->getText (), "");
	click ();
	EXPECT_EQ (labels[0]->getText (), kVersionLine);
	click ();
	EXPECT_EQ (labels[0]->getText (), "");
}

TEST_F (AboutBox, AnyValueButZeroShowsTheLine)
{
	ASSERT_NO_FATAL_FAILURE (open (std::string (kLabel) + kButton));
	for (float value : {0.25f, 1.f, 0.f, 0.001f})
	{
		button->setValue (value);
		button->valueChanged ();
		EXPECT_EQ (labels[0]->getText (), value != 0.f ? kVersionLine : "") << "value " << value;
	}
}

TEST_F (AboutBox, TheLastLabelWins)
{
	ASSERT_NO_FATAL_FAILURE (open (std::string (kLabel) + kSecondLabel + kButton));
	ASSERT_EQ (labels.size (), 2u);
	click ();
	EXPECT_EQ (labels[0]->getText (), "");
	EXPECT_EQ (labels[1]->getText (), kVersionLine);
}

TEST_F (AboutBox, AButtonBeforeTheLabelShowsNothingUntilItChanges)
{
	ASSERT_NO_FATAL_FAILURE (open (std::string (kButton) + kLabel));
	ASSERT_EQ (labels.size (), 1u);
	EXPECT_EQ (labels[0]->getText (), "");
	click ();
	EXPECT_EQ (labels[0]->getText (), kVersionLine);
}

// Closing with the line shown, and closing after the label or the button left the view tree: the
// about controller touches no destroyed view (AddressSanitizer watches the sanitizer build).
TEST_F (AboutBox, ClosingNeverTouchesDestroyedViews)
{
	for (int removed = 0; removed < 3; ++removed)
	{
		labels.clear ();
		ASSERT_NO_FATAL_FAILURE (open (std::string (kLabel) + kButton));
		click ();
		ASSERT_EQ (labels[0]->getText (), kVersionLine);
		auto aboutView = static_cast<CViewContainer*> (labels[0]->getParentView ());
		if (removed == 1)
		{
			aboutView->removeView (labels[0]);
			click (); // the button still works, with no label to show it
		}
		if (removed == 2)
			aboutView->removeView (button);
		editor->destroyFrame ();
		editor = nullptr;
	}
}

TEST (AboutControllerAlone, ForgetsItsViewsWhenDestroyedFirst)
{
	auto label = makeOwned<CTextLabel> (CRect (0, 0, 100, 20));
	auto button = makeOwned<COnOffButton> (CRect (0, 0, 20, 20));
	{
		PlugAboutController<PlugController> about;
		UIAttributes none;
		about.verifyView (label, none, nullptr);
		about.verifyView (button, none, nullptr);
		button->setValue (1.f);
		button->valueChanged ();
		EXPECT_EQ (label->getText (), kVersionLine);
	}
	// Unregistered from both: the button no longer reaches the destroyed controller.
	button->setValue (0.f);
	button->valueChanged ();
	EXPECT_EQ (label->getText (), kVersionLine);
}

struct NamedView
{
	const char* name;
	bool created;
};

class ControllerEntryPoints : public testing::TestWithParam<NamedView>
{};

TEST_P (ControllerEntryPoints, SubControllerOnlyForTheExactName)
{
	auto controller = owned (new PlugController);
	controller->initialize (nullptr);
	std::unique_ptr<IController> sub (controller->createSubController (GetParam ().name, nullptr, nullptr));
	EXPECT_EQ (sub != nullptr, GetParam ().created) << GetParam ().name;
	controller->terminate ();
}

INSTANTIATE_TEST_SUITE_P (Names, ControllerEntryPoints,
                          testing::Values (NamedView {"AboutController", true}, NamedView {"aboutcontroller", false},
                                           NamedView {"ABOUTCONTROLLER", false}, NamedView {"AboutController ", false},
                                           NamedView {"", false}));

TEST (ControllerEditor, OnlyTheNameEditorMakesAViewAndItSetsLinearKnobs)
{
	auto controller = owned (new PlugController);
	controller->initialize (nullptr);
	controller->setKnobMode (kCircularMode);
	EXPECT_EQ (controller->createView ("Editor"), nullptr);
	EXPECT_EQ (controller->createView (nullptr), nullptr);
	EXPECT_EQ (EditController::getHostKnobMode (), kCircularMode);

	IPtr<IPlugView> view = owned (controller->createView (ViewType::kEditor));
	ASSERT_TRUE (view);
	EXPECT_EQ (EditController::getHostKnobMode (), kLinearMode);
	// The window type of this platform, and no other.
#if defined(_WIN32)
	EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeHWND), kResultTrue);
	EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultFalse);
#else
	EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
	EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeHWND), kResultFalse);
#endif
	view = nullptr;
	controller->terminate ();
}

} // namespace
