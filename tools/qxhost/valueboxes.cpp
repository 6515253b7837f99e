#include "valueboxes.h"

#include "lib/cframe.h"
#include "lib/controls/cparamdisplay.h"
#include "uidescription/uidescription.h"

#include <memory>
#include <vector>

namespace QXHost {

using namespace VSTGUI;

bool findValueBox (const std::string& bundlePath, int32_t parameterId, ValueBox& box, std::string& error)
{
	UIDescription description (bundlePath + "/Contents/Resources/plug.uidesc");
	CPoint size;
	if (!description.parse () || !description.getTemplateSize ("view", size))
	{
		error = "cannot read the bundle's UI description: " + description.getError ();
		return false;
	}
	CFrame* frame = new CFrame (CRect (0., 0., size.x, size.y));
	CView* view = description.createView ("view", nullptr, &error);
	bool found = false;
	if (view)
	{
		frame->addView (view);
		std::vector<CParamDisplay*> displays;
		frame->getChildViewsOfType<CParamDisplay> (displays, true);
		for (CParamDisplay* display : displays)
		{
			if (dynamic_cast<CTextLabel*> (display) || display->getTag () != parameterId)
				continue;
			CPoint centre = display->getViewSize ().getCenter ();
			display->localToFrame (centre);
			box = {centre.x, centre.y, size.x};
			found = true;
			break;
		}
		if (!found)
			error = "the editor has no value box for parameter " + std::to_string (parameterId);
	}
	frame->close ();
	return found;
}

} // namespace QXHost
