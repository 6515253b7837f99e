// CSegmentButton: a row (or column) of named segments of which one is selected; the value runs
// from the minimum (the first segment) to the maximum (the last) in equal steps. A click selects
// the segment under it (beginEdit, valueChanged, endEdit).
#pragma once

#include "../ccolor.h"
#include "../cfont.h"
#include "ccontrol.h"

#include <string>
#include <vector>

namespace VSTGUI {

class CSegmentButton : public CControl
{
public:
	enum class Style
	{
		horizontal,
		vertical
	};

	CSegmentButton (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1);

	// Comma-separated names, one segment each.
	void setSegmentNames (const std::string& commaSeparated);
	const std::string& getSegmentNames () const { return segmentNames; }
	int getSegmentCount () const { return static_cast<int> (segments.size ()); }
	int getSelectedSegment () const;
	void setSelectedSegment (int index);
	CRect getSegmentRect (int index) const;

	void setStyle (Style s)
	{
		style = s;
		invalid ();
	}
	Style getStyle () const { return style; }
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

	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	void draw (CDrawContext* context) override;

private:
	std::string segmentNames;
	std::vector<std::string> segments;
	Style style {Style::horizontal};
	SharedPointer<CFontDesc> font;
	CColor fontColor {200, 205, 212, 255};
	CColor onFontColor {20, 22, 26, 255};
	CColor backColor {36, 40, 47, 255};
	CColor onColor {255, 170, 40, 255};
	CColor frameColor {70, 76, 88, 255};
	CCoord roundRectRadius {4.};
};

} // namespace VSTGUI
