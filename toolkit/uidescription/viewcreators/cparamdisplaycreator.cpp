// CParamDisplay: a control that shows its value as text.
#include "../../lib/controls/cparamdisplay.h"
#include "../uiviewcreator.h"

namespace VSTGUI {
namespace {

const std::vector<std::string>& alignmentStrings ()
{
	static const std::vector<std::string> s {"left", "center", "right"};
	return s;
}

} // namespace

const ViewCreator& cParamDisplayCreator ()
{
	using A = AttributesOf<CParamDisplay>;
	static const ViewCreator creator = makeViewCreator<CParamDisplay> (
	    "CParamDisplay", "CControl",
	    {
	        A::font ("font"),
	        A::color ("font-color", &CParamDisplay::setFontColor, &CParamDisplay::getFontColor),
	        A::color ("back-color", &CParamDisplay::setBackColor, &CParamDisplay::getBackColor),
	        A::color ("frame-color", &CParamDisplay::setFrameColor, &CParamDisplay::getFrameColor),
	        A::custom (
	            "text-alignment",
	            [] (CParamDisplay* t, const UIAttributeReader& r) {
		            size_t i;
		            if (r.getListIndex ("text-alignment", alignmentStrings (), i))
			            t->setHoriAlign (static_cast<CHoriTxtAlign> (i));
	            },
	            [] (CParamDisplay* t, const UIDescription&) {
		            return alignmentStrings ()[static_cast<size_t> (t->getHoriAlign ())];
	            },
	            alignmentStrings ()),
	        A::flag ("style-no-frame", &CParamDisplay::setStyle, &CParamDisplay::getStyle, CParamDisplay::kNoFrame),
	        A::flag ("style-round-rect", &CParamDisplay::setStyle, &CParamDisplay::getStyle,
	                 CParamDisplay::kRoundRectStyle),
	        A::flag ("style-no-text", &CParamDisplay::setStyle, &CParamDisplay::getStyle, CParamDisplay::kNoTextStyle),
	        A::length ("round-rect-radius", &CParamDisplay::setRoundRectRadius, &CParamDisplay::getRoundRectRadius),
	        A::length ("frame-width", &CParamDisplay::setFrameWidth, &CParamDisplay::getFrameWidth),
	        A::number ("value-precision", &CParamDisplay::setPrecision, &CParamDisplay::getPrecision, 0.,
	                   UILimits::kMaxPrecision),
	        A::point ("text-inset", &CParamDisplay::setTextInset, &CParamDisplay::getTextInset),
	    });
	return creator;
}

} // namespace VSTGUI
