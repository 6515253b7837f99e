// CControl: the value range and steps that every control takes. Only a base: a description names
// one of the control classes.
#include "../../lib/controls/ccontrol.h"
#include "../uiviewcreator.h"

namespace VSTGUI {

const ViewCreator& cControlCreator ()
{
	using A = AttributesOf<CControl>;
	constexpr double kMax = UILimits::kMaxControlValue;
	static const ViewCreator creator = makeBaseViewCreator<CControl> (
	    "CControl", "CView",
	    {
	        A::number ("min-value", &CControl::setMin, &CControl::getMin, -kMax, kMax),
	        A::number ("max-value", &CControl::setMax, &CControl::getMax, -kMax, kMax),
	        // The default value is also the control's starting value.
	        A::custom (
	            "default-value",
	            [] (CControl* t, const UIAttributeReader& r) {
		            double v;
		            if (!r.getDoubleInRange ("default-value", v, -UILimits::kMaxControlValue,
		                                     UILimits::kMaxControlValue))
			            return;
		            t->setDefaultValue (static_cast<float> (v));
		            t->setValue (static_cast<float> (v));
	            },
	            [] (CControl* t, const UIDescription&) {
		            return UIAttributes::doubleToString (static_cast<double> (t->getDefaultValue ()));
	            }),
	        A::number ("wheel-inc-value", &CControl::setWheelInc, &CControl::getWheelInc, -kMax, kMax),
	    });
	return creator;
}

} // namespace VSTGUI
