// CScaleView: the grid lines and labels of a value scale.
#include "../../lib/cscaleview.h"
#include "../uiviewcreator.h"

namespace VSTGUI {
namespace {

using A = AttributesOf<CScaleView>;

ViewAttribute labelSide ()
{
	static const std::vector<std::string> names {"none", "left", "right", "both"};
	static const int32_t sides[] = {CScaleView::kLabelNone, CScaleView::kLabelLeft, CScaleView::kLabelRight,
	                                CScaleView::kLabelLeft | CScaleView::kLabelRight};
	return A::custom (
	    "label-side",
	    [] (CScaleView* t, const UIAttributeReader& r) {
		    size_t i;
		    if (r.getListIndex ("label-side", names, i))
			    t->setLabelSide (sides[i]);
	    },
	    nullptr, names);
}

} // namespace

const ViewCreator& cScaleViewCreator ()
{
	static const ViewCreator creator = makeViewCreator<CScaleView> (
	    "CScaleView", "CView",
	    {
	        A::typed (
	            "scale-min", &UIAttributeReader::getDouble,
	            [] (CScaleView* t, double v) { t->setRange (v, t->getMaxValue ()); }, &CScaleView::getMinValue,
	            UIAttributes::doubleToString),
	        A::typed (
	            "scale-max", &UIAttributeReader::getDouble,
	            [] (CScaleView* t, double v) { t->setRange (t->getMinValue (), v); }, &CScaleView::getMaxValue,
	            UIAttributes::doubleToString),
	        A::written ("scale-values", &UIAttributeReader::getDoubleArray, &CScaleView::setLineValues),
	        A::typed (
	            "scale-inset", &UIAttributeReader::getPoint,
	            [] (CScaleView* t, const CPoint& p) { t->setInset (p.x, p.y); },
	            [] (CScaleView* t) { return CPoint (t->getInsetTop (), t->getInsetBottom ()); },
	            UIAttributes::pointToString),
	        labelSide (),
	        A::number ("label-width", &CScaleView::setLabelWidth, &CScaleView::getLabelWidth),
	        A::text ("label-suffix", &CScaleView::setLabelSuffix, &CScaleView::getLabelSuffix),
	        A::color ("line-color", &CScaleView::setLineColor, &CScaleView::getLineColor),
	        A::color ("zero-line-color", &CScaleView::setZeroLineColor, &CScaleView::getZeroLineColor),
	        A::color ("font-color", &CScaleView::setFontColor, &CScaleView::getFontColor),
	        A::font ("font"),
	        A::number ("line-width", &CScaleView::setLineWidth, &CScaleView::getLineWidth),
	    });
	return creator;
}

} // namespace VSTGUI
