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
	        A::custom (
	            "frequency-range",
	            [] (CResponseView* t, const UIAttributeReader& r) {
		            CPoint p;
		            if (!r.getPointInRange ("frequency-range", p, CResponseView::kMinFrequency,
		                                    CResponseView::kMaxFrequency))
			            return;
		            if (p.x < p.y)
			            t->setFrequencyRange (p.x, p.y);
		            else
			            r.reportBadValue ("frequency-range", "expected the lower frequency first");
	            },
	            [] (CResponseView* t, const UIDescription&) {
		            return UIAttributes::pointToString (CPoint (t->getMinFrequency (), t->getMaxFrequency ()));
	            }),
	        A::number ("db-range", &CResponseView::setDbRange, &CResponseView::getDbRange, CResponseView::kMinDbRange,
	                   CResponseView::kMaxDbRange),
	        A::color ("back-color", &CResponseView::setBackColor, &CResponseView::getBackColor),
	        A::color ("grid-color", &CResponseView::setGridColor, &CResponseView::getGridColor),
	        A::color ("curve-color", &CResponseView::setCurveColor, &CResponseView::getCurveColor),
	        A::color ("font-color", &CResponseView::setFontColor, &CResponseView::getFontColor),
	        A::font ("font"),
	        A::length ("line-width", &CResponseView::setLineWidth, &CResponseView::getLineWidth),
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
