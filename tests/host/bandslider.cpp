/*
 * Loads the bundle's UI description, builds its "view" template into a frame sized to that
 * template, and keeps the slider whose tag matches. It also keeps that slider's parent origin in
 * editor coordinates. The three queries ask the slider for its handle rectangle or travel and then
 * shift the result by that origin, so every point they return is in the editor window's
 * coordinates. The object owns the description and the frame and releases both in its destructor.
 */
#include "bandslider.h"

#include <algorithm>
#include <vector>

namespace QXTest {

using namespace VSTGUI;

std::unique_ptr<BandSliderGeometry> BandSliderGeometry::load (const std::string& bundlePath, int32_t tag,
                                                              std::string& error)
{
	return loadDescription (bundlePath + "/Contents/Resources/plug.uidesc", tag, error);
}

std::unique_ptr<BandSliderGeometry> BandSliderGeometry::loadDescription (const std::string& descriptionPath,
                                                                         int32_t tag, std::string& error)
{
	std::unique_ptr<BandSliderGeometry> result (new BandSliderGeometry);
	result->description = new UIDescription (descriptionPath);
	CPoint size;
	// Both the parse and the template size must succeed, because the size sets the frame's bounds.
	if (!result->description->parse () || !result->description->getTemplateSize ("view", size))
	{
		error = "cannot read the bundle's UI description: " + result->description->getError ();
		return nullptr;
	}
	result->frame = new CFrame (CRect (0., 0., size.x, size.y));
	// createView writes its own message into `error`, so this failure sets none here.
	CView* view = result->description->createView ("view", nullptr, &error);
	if (!view)
		return nullptr;
	result->frame->addView (view);

	std::vector<CSliderBase*> sliders;
	result->frame->getChildViewsOfType<CSliderBase> (sliders, true);
	// When several sliders share the tag, the last one found is kept.
	for (auto slider : sliders)
		if (slider->getTag () == tag)
			result->slider = slider;
	// The queries below assume a vertical slider with zero at the bottom, for example the `1 -` in
	// centredValue.
	if (!result->slider || result->slider->isStyleHorizontal () || result->slider->isZeroAtFarEnd ())
	{
		error = "no vertical slider with its zero at the bottom for tag " + std::to_string (tag);
		return nullptr;
	}
	CPoint origin;
	result->slider->localToFrame (origin); // from the slider's parent's coordinates
	result->parentOrigin = origin;
	return result;
}

BandSliderGeometry::~BandSliderGeometry ()
{
	// Frame is null when the parse failed before it was made.
	if (frame)
		frame->close ();
	delete description;
}

CPoint BandSliderGeometry::besideHandle (float normValue, double distance) const
{
	const CRect handle = slider->calculateHandleRect (normValue);
	// Example: a handle from 100 to 120 gives y 60 for distance 40, and y 121 for distance -2. The
	// `- 1` takes the last row inside the handle.
	const double y = distance > 0. ? handle.top - distance : handle.bottom - 1. - distance;
	return CPoint (handle.left + handle.getWidth () / 2. + parentOrigin.x, y + parentOrigin.y);
}

float BandSliderGeometry::centredValue (double y) const
{
	// Example: parent y 50, centring reference 10, travel 200, pointer y 160 gives 1 - 100/200 =
	// 0.5.
	const double n = 1. - (y - parentOrigin.y - slider->getCentringReference ()) / slider->getTravel ();
	// A pointer beyond either end of the travel gives 0 or 1.
	return static_cast<float> (std::clamp (n, 0., 1.));
}

double BandSliderGeometry::handleCentre (float normValue) const
{
	const CRect handle = slider->calculateHandleRect (normValue);
	return (handle.top + handle.bottom) / 2. + parentOrigin.y;
}

} // namespace QXTest
