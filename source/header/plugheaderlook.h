// The fonts and colours of the header's popups (the preset and zoom lists, the save dialog), taken
// from the editor's description so that they match its buttons.
#pragma once

#include "lib/ccolor.h"
#include "lib/cfont.h"
#include "uidescription/iuidescription.h"

namespace Steinberg {
namespace Vst {

struct PlugHeaderLook
{
	VSTGUI::SharedPointer<VSTGUI::CFontDesc> buttonFont {
	    VSTGUI::makeOwned<VSTGUI::CFontDesc> ("DejaVu Sans", 10., VSTGUI::kBoldFace)};
	VSTGUI::SharedPointer<VSTGUI::CFontDesc> textFont {VSTGUI::makeOwned<VSTGUI::CFontDesc> ("DejaVu Sans", 11.)};
	VSTGUI::CColor panel {27, 31, 38, 255};
	VSTGUI::CColor text {223, 228, 235, 255};
	VSTGUI::CColor muted {138, 148, 163, 255};
	VSTGUI::CColor accent {63, 169, 245, 255};
	VSTGUI::CColor warning {255, 122, 69, 255};
	VSTGUI::CColor buttonBack {36, 42, 51, 255};
	VSTGUI::CColor buttonFrame {58, 66, 78, 255};
	VSTGUI::CColor field {16, 19, 24, 255};

	// The description's "button" and "about" fonts and its colours of the same use, where it has them.
	void takeFrom (const VSTGUI::IUIDescription& description)
	{
		if (VSTGUI::CFontRef font = description.getFont ("button"))
			buttonFont = font;
		if (VSTGUI::CFontRef font = description.getFont ("about"))
			textFont = font;
		description.getColor ("header", panel);
		description.getColor ("text", text);
		description.getColor ("text-muted", muted);
		description.getColor ("accent", accent);
		description.getColor ("accent-warm", warning);
		description.getColor ("button-back", buttonBack);
		description.getColor ("button-frame", buttonFrame);
		description.getColor ("display-back", field);
	}
};

} // namespace Vst
} // namespace Steinberg
