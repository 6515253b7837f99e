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
	        A::number ("scale-min", &CScaleView::setMinValue, &CScaleView::getMinValue, -UILimits::kMaxScaleValue,
	                   UILimits::kMaxScaleValue),
	        A::number ("scale-max", &CScaleView::setMaxValue, &CScaleView::getMaxValue, -UILimits::kMaxScaleValue,
	                   UILimits::kMaxScaleValue),
	        A::custom ("scale-values",
	                   [] (CScaleView* t, const UIAttributeReader& r) {
		                   std::vector<double> values;
		                   if (r.getDoubleArrayInRange ("scale-values", values, UILimits::kMaxScaleLines,
		                                                -UILimits::kMaxScaleValue, UILimits::kMaxScaleValue))
			                   t->setLineValues (values);
	                   }),
	        A::custom (
	            "scale-inset",
	            [] (CScaleView* t, const UIAttributeReader& r) {
		            CPoint p;
		            if (r.getPointInRange ("scale-inset", p, -UILimits::kMaxCoordinate, UILimits::kMaxCoordinate))
			            t->setInset (p.x, p.y);
	            },
	            [] (CScaleView* t, const UIDescription&) {
		            return UIAttributes::pointToString (CPoint (t->getInsetTop (), t->getInsetBottom ()));
	            }),
	        labelSide (),
	        A::length ("label-width", &CScaleView::setLabelWidth, &CScaleView::getLabelWidth),
	        A::text ("label-suffix", &CScaleView::setLabelSuffix, &CScaleView::getLabelSuffix),
	        A::color ("line-color", &CScaleView::setLineColor, &CScaleView::getLineColor),
	        A::color ("zero-line-color", &CScaleView::setZeroLineColor, &CScaleView::getZeroLineColor),
	        A::color ("font-color", &CScaleView::setFontColor, &CScaleView::getFontColor),
	        A::font ("font"),
	        A::length ("line-width", &CScaleView::setLineWidth, &CScaleView::getLineWidth),
	    });
	return creator;
}

} // namespace VSTGUI
