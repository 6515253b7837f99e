// COnOffButton: a button that toggles between off and on.
#include "../../lib/controls/cbuttons.h"
#include "../uiviewcreator.h"

namespace VSTGUI {

const ViewCreator& cOnOffButtonCreator ()
{
	using A = AttributesOf<COnOffButton>;
	static const ViewCreator creator = makeViewCreator<COnOffButton> (
	    "COnOffButton", "CControl",
	    {
	        A::text ("title", &COnOffButton::setTitle, &COnOffButton::getTitle),
	        A::font ("font"),
	        A::color ("font-color", &COnOffButton::setFontColor, &COnOffButton::getFontColor),
	        A::color ("on-font-color", &COnOffButton::setOnFontColor, &COnOffButton::getOnFontColor),
	        A::color ("back-color", &COnOffButton::setBackColor, &COnOffButton::getBackColor),
	        A::color ("on-color", &COnOffButton::setOnColor, &COnOffButton::getOnColor),
	        A::color ("frame-color", &COnOffButton::setFrameColor, &COnOffButton::getFrameColor),
	        A::length ("round-rect-radius", &COnOffButton::setRoundRectRadius, &COnOffButton::getRoundRectRadius),
	    });
	return creator;
}

} // namespace VSTGUI
