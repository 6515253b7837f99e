// CTextLabel: a display that shows a fixed text.
#include "../../lib/controls/cparamdisplay.h"
#include "../uiviewcreator.h"

namespace VSTGUI {

const ViewCreator& cTextLabelCreator ()
{
	using A = AttributesOf<CTextLabel>;
	static const ViewCreator creator =
	    makeViewCreator<CTextLabel> ("CTextLabel", "CParamDisplay",
	                                 {
	                                     A::text ("title", &CTextLabel::setText, &CTextLabel::getText),
	                                 });
	return creator;
}

} // namespace VSTGUI
