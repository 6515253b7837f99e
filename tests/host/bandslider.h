// Where a band slider of the editor lies and how its handle moves, read from the bundle's own UI
// description with the toolkit (the same file and code the editor uses).
#pragma once

#include "lib/cframe.h"
#include "lib/controls/cslider.h"
#include "uidescription/uidescription.h"

#include <memory>
#include <string>

namespace QXTest {

class BandSliderGeometry
{
public:
	// Null with the reason when the description or the slider cannot be found.
	static std::unique_ptr<BandSliderGeometry> load (const std::string& bundlePath, int32_t tag, std::string& error);
	// The same from a description file anywhere (the LV2 bundle keeps it beside its modules).
	static std::unique_ptr<BandSliderGeometry> loadDescription (const std::string& descriptionPath, int32_t tag,
	                                                            std::string& error);
	~BandSliderGeometry ();

	// A point (editor coordinates) on the slider's axis, beside the handle at the value given:
	// `distance` away from the handle's edge towards the top (positive) or the bottom (negative).
	VSTGUI::CPoint besideHandle (float normValue, double distance) const;
	// The value that puts the handle's centre under a pointer at y (editor coordinates).
	float centredValue (double y) const;
	// The handle's centre along the axis (editor coordinates) at a value.
	double handleCentre (float normValue) const;

private:
	BandSliderGeometry () = default;

	VSTGUI::UIDescription* description {nullptr};
	VSTGUI::CFrame* frame {nullptr};
	VSTGUI::CSliderBase* slider {nullptr};
	VSTGUI::CPoint parentOrigin; // the slider's parent in editor coordinates
};

} // namespace QXTest
