// CResponseView: a frequency response over a logarithmic frequency axis and a dB axis.
#include "../../lib/cresponseview.h"
#include "../uiviewcreator.h"

namespace VSTGUI {
namespace {

using A = AttributesOf<CResponseView>;

} // namespace

const ViewCreator& cResponseViewCreator ()
{
	static const ViewCreator creator = makeViewCreator<CResponseView> (
	    "CResponseView", "CView",
	    {
	        A::typed (
	            "frequency-range", &UIAttributeReader::getPoint,
	            [] (CResponseView* t, const CPoint& p) { t->setFrequencyRange (p.x, p.y); },
	            [] (CResponseView* t) { return CPoint (t->getMinFrequency (), t->getMaxFrequency ()); },
	            UIAttributes::pointToString),
	        A::typed ("db-range", &UIAttributeReader::getDouble, &CResponseView::setDbRange, &CResponseView::getDbRange,
	                  UIAttributes::doubleToString),
	        A::color ("back-color", &CResponseView::setBackColor, &CResponseView::getBackColor),
	        A::color ("grid-color", &CResponseView::setGridColor, &CResponseView::getGridColor),
	        A::color ("curve-color", &CResponseView::setCurveColor, &CResponseView::getCurveColor),
	        A::color ("font-color", &CResponseView::setFontColor, &CResponseView::getFontColor),
	        A::font ("font"),
	        A::number ("line-width", &CResponseView::setLineWidth, &CResponseView::getLineWidth),
	        A::typed (
	            "spectrum-range", &UIAttributeReader::getPoint,
	            [] (CResponseView* t, const CPoint& p) { t->setSpectrumRange (p.x, p.y); },
	            [] (CResponseView* t) { return CPoint (t->getSpectrumBottom (), t->getSpectrumTop ()); },
	            UIAttributes::pointToString),
	        A::color ("spectrum-color", &CResponseView::setSpectrumColor, &CResponseView::getSpectrumColor),
	        A::color ("second-spectrum-color", &CResponseView::setSecondSpectrumColor,
	                  &CResponseView::getSecondSpectrumColor),
	    });
	return creator;
}

} // namespace VSTGUI
