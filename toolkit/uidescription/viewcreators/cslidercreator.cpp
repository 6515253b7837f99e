// CSlider: the slider, with its axis, interaction mode, handle and drawn style.
#include "../../lib/controls/cslider.h"
#include "../uiviewcreator.h"

namespace VSTGUI {
namespace {

using A = AttributesOf<CSlider>;

ViewAttribute orientation ()
{
	static const std::vector<std::string> values {"horizontal", "vertical"};
	return A::custom (
	    "orientation",
	    [] (CSlider* t, const UIAttributeReader& r) {
		    size_t i;
		    if (!r.getListIndex ("orientation", values, i))
			    return;
		    bool far = t->isZeroAtFarEnd ();
		    bool vertical = i == 1;
		    t->setStyle ((vertical ? CSliderBase::kVertical : CSliderBase::kHorizontal) |
		                 (far ? (vertical ? CSliderBase::kTop : CSliderBase::kRight) : 0));
	    },
	    [] (CSlider* t, const UIDescription&) { return values[t->isStyleHorizontal () ? 0 : 1]; }, values);
}

ViewAttribute reverseOrientation ()
{
	return A::typed (
	    "reverse-orientation", &UIAttributeReader::getBoolean,
	    [] (CSlider* t, bool reverse) {
		    bool horizontal = t->isStyleHorizontal ();
		    int32_t s = horizontal ? CSliderBase::kHorizontal : CSliderBase::kVertical;
		    if (reverse)
			    s |= horizontal ? CSliderBase::kRight : CSliderBase::kTop;
		    t->setStyle (s);
	    },
	    &CSlider::isZeroAtFarEnd, UIAttributes::booleanToString);
}

// The older boolean: "true" is free click, any other value touch.
ViewAttribute freeClick ()
{
	return A::typed (
	    "free-click", &UIAttributeReader::getString,
	    [] (CSlider* t, const std::string& value) {
		    t->setSliderMode (value == "true" ? CSliderMode::FreeClick : CSliderMode::Touch);
	    },
	    [] (CSlider* t) { return t->getSliderMode () == CSliderMode::FreeClick; }, UIAttributes::booleanToString);
}

// One of the six mode strings, compared exactly; any other leaves the mode as it was. The strings
// are listed in the order of the mode values.
ViewAttribute mode ()
{
	return A::custom (
	    "mode",
	    [] (CSlider* t, const UIAttributeReader& r) {
		    size_t i;
		    if (r.getListIndex ("mode", getSliderModeStrings (), i))
			    t->setSliderMode (static_cast<CSliderMode> (i));
	    },
	    [] (CSlider* t, const UIDescription&) { return std::string (sliderModeToString (t->getSliderMode ())); },
	    getSliderModeStrings ());
}

ViewAttribute handleSize ()
{
	return A::custom (
	    "handle-size",
	    [] (CSlider* t, const UIAttributeReader& r) {
		    CPoint p;
		    if (!r.getPointInRange ("handle-size", p, 0., UILimits::kMaxExtent))
			    return;
		    if (p.x > 0. && p.y > 0.)
			    t->setHandleSize (p.x, p.y);
		    else
			    r.reportBadValue ("handle-size", "expected a width and a height above zero");
	    },
	    [] (CSlider* t, const UIDescription&) { return UIAttributes::pointToString (t->getHandleSize ()); });
}

ViewAttribute drawStyle (const char* name, int32_t bit)
{
	return A::flag (name, &CSlider::setDrawStyle, &CSlider::getDrawStyle, bit);
}

} // namespace

const ViewCreator& cSliderCreator ()
{
	static const ViewCreator creator = makeViewCreator<CSlider> (
	    "CSlider", "CControl",
	    {
	        orientation (),
	        reverseOrientation (),
	        // The older boolean comes before "mode", so that "mode" wins.
	        freeClick (),
	        mode (),
	        A::number ("zoom-factor", &CSlider::setZoomFactor, &CSlider::getZoomFactor, UILimits::kMinZoomFactor,
	                   UILimits::kMaxZoomFactor),
	        A::point ("handle-offset", &CSlider::setOffsetHandle, &CSlider::getOffsetHandle),
	        A::bitmap ("handle-bitmap", &CSlider::setHandle),
	        handleSize (),
	        drawStyle ("draw-frame", CSlider::kDrawFrame),
	        drawStyle ("draw-back", CSlider::kDrawBack),
	        drawStyle ("draw-value", CSlider::kDrawValue),
	        drawStyle ("draw-value-from-center", CSlider::kDrawValueFromCenter),
	        drawStyle ("draw-value-inverted", CSlider::kDrawInverted),
	        drawStyle ("draw-handle", CSlider::kDrawHandle),
	        A::length ("frame-width", &CSlider::setFrameWidth, &CSlider::getFrameWidth),
	        A::color ("frame-color", &CSlider::setFrameColor, &CSlider::getFrameColor),
	        A::color ("back-color", &CSlider::setBackColor, &CSlider::getBackColor),
	        A::color ("value-color", &CSlider::setValueColor, &CSlider::getValueColor),
	        A::color ("handle-color", &CSlider::setHandleColor, &CSlider::getHandleColor),
	        A::color ("handle-line-color", &CSlider::setHandleLineColor, &CSlider::getHandleLineColor),
	        A::length ("track-width", &CSlider::setTrackWidth, &CSlider::getTrackWidth),
	        A::length ("round-rect-radius", &CSlider::setRoundRectRadius, &CSlider::getRoundRectRadius),
	    });
	return creator;
}

} // namespace VSTGUI
