// CSegmentButton: named segments of which one is selected.
#include "../../lib/controls/csegmentbutton.h"
#include "../uiviewcreator.h"

namespace VSTGUI {
namespace {

using A = AttributesOf<CSegmentButton>;

ViewAttribute style ()
{
	static const std::vector<std::string> names {"horizontal", "vertical"};
	ViewAttribute a = A::custom (
	    "style",
	    [] (CSegmentButton* t, const UIAttributeReader& r) {
		    size_t i;
		    if (r.getListIndex ("style", names, i))
			    t->setStyle (i == 0 ? CSegmentButton::Style::horizontal : CSegmentButton::Style::vertical);
	    },
	    [] (CSegmentButton* t, const UIDescription&) {
		    return names[t->getStyle () == CSegmentButton::Style::horizontal ? 0 : 1];
	    },
	    names);
	return a;
}

} // namespace

const ViewCreator& cSegmentButtonCreator ()
{
	static const ViewCreator creator = makeViewCreator<CSegmentButton> (
	    "CSegmentButton", "CControl",
	    {
	        A::text ("segment-names", &CSegmentButton::setSegmentNames, &CSegmentButton::getSegmentNames),
	        style (),
	        A::font ("font"),
	        A::color ("font-color", &CSegmentButton::setFontColor, &CSegmentButton::getFontColor),
	        A::color ("on-font-color", &CSegmentButton::setOnFontColor, &CSegmentButton::getOnFontColor),
	        A::color ("back-color", &CSegmentButton::setBackColor, &CSegmentButton::getBackColor),
	        A::color ("on-color", &CSegmentButton::setOnColor, &CSegmentButton::getOnColor),
	        A::color ("frame-color", &CSegmentButton::setFrameColor, &CSegmentButton::getFrameColor),
	        A::length ("round-rect-radius", &CSegmentButton::setRoundRectRadius, &CSegmentButton::getRoundRectRadius),
	    });
	return creator;
}

} // namespace VSTGUI
