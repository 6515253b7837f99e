// A small edit controller for editor tests: a few parameters with texts of their own and delegate
// hooks that count their calls.
#pragma once

#include "lib/controls/coptionmenu.h"
#include "recordinghandler.h"
#include "vst3/vst3editor.h"

#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <cstdio>
#include <string>
#include <vector>

namespace QXTest {

using namespace Steinberg;
using namespace Steinberg::Vst;

enum TestParameter : ParamID
{
	kGain = 1,
	kSwitch = 2,
	kPrivate = 3,
};

// Shows its value as a percentage, so that a display's text is clearly the parameter's own.
class PercentParameter : public Parameter
{
public:
	PercentParameter (const TChar* title, ParamID id, ParamValue defaultValue)
	: Parameter (title, id, nullptr, defaultValue)
	{}
	void toString (ParamValue value, String128 text) const override
	{
		char ascii[32];
		std::snprintf (ascii, sizeof (ascii), "%d%%", static_cast<int> (value * 100. + 0.5));
		UString (text, 128).fromAscii (ascii);
	}
};

class TestController : public EditController, public VSTGUI::VST3EditorDelegate
{
public:
	tresult PLUGIN_API initialize (FUnknown* context) override
	{
		const tresult result = EditController::initialize (context);
		parameters.addParameter (new PercentParameter (STR16 ("Gain"), kGain, 0.5));
		parameters.addParameter (STR16 ("Switch"), nullptr, 1, 0., ParameterInfo::kCanAutomate, kSwitch);
		parameters.addParameter (new PercentParameter (STR16 ("Private"), kPrivate, 0.5));
		return result;
	}

	// A sub-controller of the editor's: its controls report to it, not to the editor.
	class BoxController : public VSTGUI::IController
	{
	public:
		void valueChanged (VSTGUI::CControl*) override { ++changes; }
		int changes {0};
	};

	VSTGUI::IController* createSubController (VSTGUI::UTF8StringPtr name, const VSTGUI::IUIDescription*,
	                                          VSTGUI::VST3Editor*) override
	{
		if (std::string (name) != "Box")
			return nullptr;
		lastBox = new BoxController;
		return lastBox;
	}
	bool isPrivateParameter (const ParamID id) override { return id == kPrivate; }
	void didOpen (VSTGUI::VST3Editor*) override { ++opened; }
	void willClose (VSTGUI::VST3Editor*) override { ++closed; }
	// Entries of its own for the host's context menu: one that counts its picks, a separator and a
	// disabled one.
	VSTGUI::COptionMenu* createContextMenu (const VSTGUI::CPoint&, VSTGUI::VST3Editor*) override
	{
		auto menu = new VSTGUI::COptionMenu;
		menu->addEntry ("Reset all", [this] () { ++menuPicks; });
		menu->addSeparator ();
		menu->addEntry (
		    "Unavailable", [this] () { ++menuPicks; }, false);
		return menu;
	}

	BoxController* lastBox {nullptr};
	int opened {0};
	int closed {0};
	int menuPicks {0};
};

} // namespace QXTest
