// CControl: the value range and steps that every control takes. Only a base: a description names
// one of the control classes.
#include "../../lib/controls/ccontrol.h"
#include "../uiviewcreator.h"

namespace VSTGUI {

const ViewCreator& cControlCreator ()
{
	using A = AttributesOf<CControl>;
	static const ViewCreator creator = makeBaseViewCreator<CControl> (
	    "CControl", "CView",
	    {
	        A::number ("min-value", &CControl::setMin, &CControl::getMin),
	        A::number ("max-value", &CControl::setMax, &CControl::getMax),
	        // The default value is also the control's starting value.
	        A::typed (
	            "default-value", &UIAttributeReader::getDouble,
	            [] (CControl* t, double v) {
		            t->setDefaultValue (static_cast<float> (v));
		            t->setValue (static_cast<float> (v));
	            },
	            &CControl::getDefaultValue, UIAttributes::doubleToString),
	        A::number ("wheel-inc-value", &CControl::setWheelInc, &CControl::getWheelInc),
	    });
	return creator;
}

} // namespace VSTGUI
