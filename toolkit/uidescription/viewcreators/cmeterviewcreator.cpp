// CMeterView: level meters in groups of two bars with clip lights.
#include "../../lib/cmeterview.h"
#include "../uiviewcreator.h"

namespace VSTGUI {

const ViewCreator& cMeterViewCreator ()
{
	using A = AttributesOf<CMeterView>;
	static const ViewCreator creator = makeViewCreator<CMeterView> (
	    "CMeterView", "CView",
	    {
	        A::text ("captions", &CMeterView::setCaptions, &CMeterView::getCaptions),
	        A::typed (
	            "meter-range", &UIAttributeReader::getPoint,
	            [] (CMeterView* t, const CPoint& p) { t->setRange (p.x, p.y); },
	            [] (CMeterView* t) { return CPoint (t->getBottomDb (), t->getTopDb ()); }, UIAttributes::pointToString),
	        A::length ("label-width", &CMeterView::setLabelWidth, &CMeterView::getLabelWidth),
	        A::color ("back-color", &CMeterView::setBackColor, &CMeterView::getBackColor),
	        A::color ("bar-color", &CMeterView::setBarColor, &CMeterView::getBarColor),
	        A::color ("hot-color", &CMeterView::setHotColor, &CMeterView::getHotColor),
	        A::color ("clip-color", &CMeterView::setClipColor, &CMeterView::getClipColor),
	        A::color ("font-color", &CMeterView::setFontColor, &CMeterView::getFontColor),
	        A::font ("font"),
	    });
	return creator;
}

} // namespace VSTGUI
