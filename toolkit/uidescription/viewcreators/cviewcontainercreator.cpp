// CViewContainer: a view that holds others.
#include "../../lib/cviewcontainer.h"
#include "../uiviewcreator.h"

namespace VSTGUI {

const ViewCreator& cViewContainerCreator ()
{
	using A = AttributesOf<CViewContainer>;
	static const ViewCreator creator = makeViewCreator<CViewContainer> (
	    "CViewContainer", "CView",
	    {
	        A::color ("background-color", &CViewContainer::setBackgroundColor, &CViewContainer::getBackgroundColor),
	    });
	return creator;
}

} // namespace VSTGUI
