// COnOffButton: a two-state button that toggles between its minimum and maximum on each click.
// With a bitmap, the bitmap holds the two states stacked vertically (off on top, on below); without
// one it is drawn with colours and an optional title.
#pragma once

#include "../ccolor.h"
#include "../cfont.h"
#include "ccontrol.h"

#include <string>

namespace VSTGUI {

class COnOffButton : public CControl
{
public:
	COnOffButton (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
	              CBitmap* background = nullptr);

	// A press of the left button toggles: beginEdit, value = on ? min : max, valueChanged, endEdit;
	// answers kMouseDownEventHandledButDontNeedMovedOrUpEvents.
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	void draw (CDrawContext* context) override;
	// On when the value is above the middle of the range.
	bool isOn () const;

	void setTitle (const std::string& t)
	{
		title = t;
		invalid ();
	}
	const std::string& getTitle () const { return title; }
	void setFont (CFontRef f);
	CFontRef getFont () const { return font; }
	void setFontColor (const CColor& c) { fontColor = c; }
	const CColor& getFontColor () const { return fontColor; }
	void setOnFontColor (const CColor& c) { onFontColor = c; }
	const CColor& getOnFontColor () const { return onFontColor; }
	void setBackColor (const CColor& c) { backColor = c; }
	const CColor& getBackColor () const { return backColor; }
	void setOnColor (const CColor& c) { onColor = c; }
	const CColor& getOnColor () const { return onColor; }
	void setFrameColor (const CColor& c) { frameColor = c; }
	const CColor& getFrameColor () const { return frameColor; }
	void setRoundRectRadius (CCoord r) { roundRectRadius = r; }
	CCoord getRoundRectRadius () const { return roundRectRadius; }

private:
	std::string title;
	SharedPointer<CFontDesc> font;
	CColor fontColor {200, 205, 212, 255};
	CColor onFontColor {20, 22, 26, 255};
	CColor backColor {36, 40, 47, 255};
	CColor onColor {255, 170, 40, 255};
	CColor frameColor {70, 76, 88, 255};
	CCoord roundRectRadius {4.};
};

} // namespace VSTGUI
