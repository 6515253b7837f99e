// The controller's editor: the "editor" view and the sub-controllers of the about box, the
// response panel and the header's presets, A/B and zoom.
#include "plugaboutcontroller.h"
#include "plugcontroller.h"
#include "header/plugheadercontroller.h"
#include "plugresponsecontroller.h"
#include "plugsounddisplay.h"

#include "vst3/vst3editor.h"

#include <cstring>

namespace Steinberg {
namespace Vst {

IPlugView* PLUGIN_API PlugController::createView (FIDString name)
{
	if (!name || std::strcmp (name, "editor") != 0)
		return nullptr;
	return createEditor ("plug.uidesc");
}

PlugSoundDisplay& PlugController::getSoundDisplay ()
{
	if (!soundDisplay)
		soundDisplay = std::make_unique<PlugSoundDisplay> (this);
	return *soundDisplay;
}

tresult PLUGIN_API PlugController::terminate ()
{
	soundDisplay = nullptr;
	return EditController::terminate ();
}

VSTGUI::CView* PlugController::verifyView (VSTGUI::CView* view, const VSTGUI::UIAttributes&,
                                           const VSTGUI::IUIDescription*, VSTGUI::VST3Editor*)
{
	if (auto meters = dynamic_cast<VSTGUI::CMeterView*> (view))
		getSoundDisplay ().attachMeters (meters);
	return view;
}

VSTGUI::VST3Editor* PlugController::createEditor (VSTGUI::UTF8StringPtr descriptionFile)
{
	// The editor's knobs follow straight mouse movement.
	setKnobMode (kLinearMode);
	return new VSTGUI::VST3Editor (this, "view", descriptionFile);
}

VSTGUI::IController* PlugController::createSubController (VSTGUI::UTF8StringPtr name,
                                                          const VSTGUI::IUIDescription* description,
                                                          VSTGUI::VST3Editor* editor)
{
	if (!name)
		return nullptr;
	if (std::strcmp (name, "AboutController") == 0)
		return new PlugAboutController<PlugController> ();
	if (std::strcmp (name, "ResponseController") == 0)
		return new PlugResponseController (this);
	if (std::strcmp (name, "HeaderController") == 0)
		return new PlugHeaderController (this);
	return nullptr;
}

} // namespace Vst
} // namespace Steinberg
