// Where the jalv test clicks, read from the UI description with the toolkit (the file and code the
// editor uses), printed for the script:
//     band <x> <y> <dB>   a point above the middle of a band's handle and the value in dB a click
//                         there gives (the handle centred under the pointer)
//     bypass <x> <y>      the middle of the bypass button
//     fast <x> <y>        the middle of the analyser speed's "FAST" (its right half)
//     meters <geometry>   the meters' area, as ImageMagick's -crop takes it (WxH+X+Y)
//     analyser <geometry> the response view's area, where the analyser draws the spectrum
// Usage: qx_lv2ui_editorpoints <plug.uidesc> <band parameter ID>
#include "bandslider.h"

#include "lib/cframe.h"
#include "lib/cmeterview.h"
#include "lib/cresponseview.h"
#include "lib/controls/ccontrol.h"
#include "uidescription/uidescription.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void printArea (const char* name, VSTGUI::CView* view)
{
	VSTGUI::CPoint origin = view->getViewSize ().getTopLeft ();
	view->localToFrame (origin);
	std::printf ("%s %dx%d+%d+%d\n", name, static_cast<int> (view->getWidth ()), static_cast<int> (view->getHeight ()),
	             static_cast<int> (origin.x), static_cast<int> (origin.y));
}

} // namespace

int main (int argc, char** argv)
{
	using namespace VSTGUI;
	if (argc != 3)
	{
		std::fprintf (stderr, "usage: %s <plug.uidesc> <band parameter ID>\n", argv[0]);
		return 2;
	}
	const std::string description = argv[1];
	const int32_t tag = std::atoi (argv[2]);
	std::string error;
	auto band = QXTest::BandSliderGeometry::loadDescription (description, tag, error);
	if (!band)
	{
		std::fprintf (stderr, "%s\n", error.c_str ());
		return 1;
	}
	const CPoint point = band->besideHandle (0.5f, 40.);
	std::printf ("band %d %d %.4f\n", static_cast<int> (point.x), static_cast<int> (point.y),
	             -12. + 24. * band->centredValue (static_cast<int> (point.y)));

	UIDescription ui (description);
	CPoint size;
	if (!ui.parse () || !ui.getTemplateSize ("view", size))
		return 1;
	CFrame* frame = new CFrame (CRect (0., 0., size.x, size.y));
	CView* view = ui.createView ("view", nullptr, &error);
	int result = 1;
	if (view)
	{
		frame->addView (view);
		std::vector<CControl*> controls;
		frame->getChildViewsOfType<CControl> (controls, true);
		for (CControl* control : controls)
			if (control->getTag () == 32)
			{
				CPoint centre = control->getViewSize ().getCenter ();
				control->localToFrame (centre);
				std::printf ("bypass %d %d\n", static_cast<int> (centre.x), static_cast<int> (centre.y));
				result = 0;
			}
			else if (control->getTag () == 1002)
			{
				const CRect area = control->getViewSize ();
				CPoint fast (area.left + area.getWidth () * 0.75, area.getCenter ().y);
				control->localToFrame (fast);
				std::printf ("fast %d %d\n", static_cast<int> (fast.x), static_cast<int> (fast.y));
			}
		std::vector<CMeterView*> meters;
		frame->getChildViewsOfType<CMeterView> (meters, true);
		std::vector<CResponseView*> responses;
		frame->getChildViewsOfType<CResponseView> (responses, true);
		if (meters.empty () || responses.empty ())
			result = 1;
		else
		{
			printArea ("meters", meters.front ());
			printArea ("analyser", responses.front ());
		}
	}
	frame->close ();
	return result;
}
