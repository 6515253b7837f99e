// CView: what every view takes.
#include "../uiviewcreator.h"

namespace VSTGUI {

const ViewCreator& cViewCreator ()
{
	using A = AttributesOf<CView>;
	static const ViewCreator creator =
	    makeViewCreator<CView> ("CView", "",
	                            {
	                                A::boolean ("transparent", &CView::setTransparency, &CView::getTransparency),
	                                A::boolean ("mouse-enabled", &CView::setMouseEnabled, &CView::getMouseEnabled),
	                                A::boolean ("visible", &CView::setVisible, &CView::isVisible),
	                                A::bitmap ("bitmap", &CView::setBackground),
	                            });
	return creator;
}

} // namespace VSTGUI
