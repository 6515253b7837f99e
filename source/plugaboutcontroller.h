// The about box's sub-controller: shows one line of version information in a text label while an
// on/off button is on, and nothing while it is off.
//
// It takes the label and the button as the UI description builds them (verifyView), listens to
// both views so that it forgets either one before it is destroyed, and listens to the button's
// value. It never owns them: the views belong to the view tree, the about controller to the view
// that named it, which destroys its children first.
#pragma once

#include "plugidentity.h"

#include "lib/controls/cbuttons.h"
#include "lib/controls/cparamdisplay.h"
#include "lib/iviewlistener.h"
#include "uidescription/icontroller.h"

#include <cmath>
#include <string>

namespace Steinberg {
namespace Vst {

template <class ControllerType>
class PlugAboutController : public VSTGUI::IController, public VSTGUI::ViewListenerAdapter
{
public:
	PlugAboutController () = default;
	PlugAboutController (const PlugAboutController&) = delete;
	PlugAboutController& operator= (const PlugAboutController&) = delete;

	~PlugAboutController () noexcept override
	{
		if (aboutLabel)
			viewWillDelete (aboutLabel);
		if (aboutButton)
			viewWillDelete (aboutButton);
	}

	//--- IControlListener
	void valueChanged (VSTGUI::CControl* control) override
	{
		if (!control || control != aboutButton)
			return;
		const float value = aboutButton->getValue ();
		std::string text;
		if (value != 0.f && !std::isnan (value))
			text = versionText + ", " + formatName + " " + platformName;
		if (aboutLabel)
			aboutLabel->setText (text);
	}
	int32_t controlModifierClicked (VSTGUI::CControl*, VSTGUI::CButtonState) override { return 0; }

	//--- IController
	VSTGUI::CView* verifyView (VSTGUI::CView* view, const VSTGUI::UIAttributes&,
	                           const VSTGUI::IUIDescription*) override
	{
		if (auto label = dynamic_cast<VSTGUI::CTextLabel*> (view))
		{
			if (aboutLabel && aboutLabel != label)
				viewWillDelete (aboutLabel); // the later label wins
			aboutLabel = label;
			aboutLabel->registerViewListener (this);
			aboutLabel->setText ("");
		}
		else if (auto button = dynamic_cast<VSTGUI::COnOffButton*> (view))
		{
			if (aboutButton && aboutButton != button)
				viewWillDelete (aboutButton);
			aboutButton = button;
			aboutButton->registerViewListener (this);
			aboutButton->registerControlListener (this);
			valueChanged (aboutButton);
		}
		return view;
	}

	//--- IViewListener
	void viewWillDelete (VSTGUI::CView* view) override
	{
		if (view && view == aboutLabel)
		{
			aboutLabel->unregisterViewListener (this);
			aboutLabel = nullptr;
		}
		if (view && view == aboutButton)
		{
			aboutButton->unregisterViewListener (this);
			aboutButton->unregisterControlListener (this);
			aboutButton = nullptr;
		}
	}

private:
	VSTGUI::COnOffButton* aboutButton {nullptr};
	VSTGUI::CTextLabel* aboutLabel {nullptr};
	std::string formatName {"VST3"};
	std::string versionText {Identity::kShortVersion};
	// The VST 3 architecture name of this build ("x86_64-linux", "x86_64-win"), as in the bundle's layout.
	std::string platformName {QX_VST3_ARCH};
};

} // namespace Vst
} // namespace Steinberg
