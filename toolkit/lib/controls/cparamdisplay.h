// Text controls: CParamDisplay shows the value as text (through a value-to-string function, so an
// editor can show the controller's own display text); CTextLabel shows a fixed text.
#pragma once

#include "../ccolor.h"
#include "../cdrawcontext.h"
#include "../cfont.h"
#include "ccontrol.h"

#include <functional>
#include <string>

namespace VSTGUI {

class CParamDisplay : public CControl
{
public:
	enum Style : int32_t
	{
		kNoFrame = 1 << 0,        // no frame
		kRoundRectStyle = 1 << 1, // rounded background and frame
		kNoTextStyle = 1 << 2,    // no text
	};
	// Fills result with the text for value; false falls back to the default formatting.
	using ValueToStringFunction = std::function<bool (float value, std::string& result, CParamDisplay* display)>;

	CParamDisplay (const CRect& size, CBitmap* background = nullptr, int32_t displayStyle = 0);

	void setValueToStringFunction (ValueToStringFunction f);
	// The text drawn for the current value: the function's, or the value printed with the precision.
	virtual std::string getDisplayString () const;
	void setPrecision (int32_t digits) { precision = digits; }
	int32_t getPrecision () const { return precision; }

	void setFont (CFontRef font);
	CFontRef getFont () const { return font; }
	void setFontColor (const CColor& c) { fontColor = c; }
	const CColor& getFontColor () const { return fontColor; }
	void setBackColor (const CColor& c) { backColor = c; }
	const CColor& getBackColor () const { return backColor; }
	void setFrameColor (const CColor& c) { frameColor = c; }
	const CColor& getFrameColor () const { return frameColor; }
	void setHoriAlign (CHoriTxtAlign align) { horiAlign = align; }
	CHoriTxtAlign getHoriAlign () const { return horiAlign; }
	void setStyle (int32_t s) { style = s; }
	int32_t getStyle () const { return style; }
	void setRoundRectRadius (CCoord r) { roundRectRadius = r; }
	CCoord getRoundRectRadius () const { return roundRectRadius; }
	void setFrameWidth (CCoord w) { frameWidth = w; }
	CCoord getFrameWidth () const { return frameWidth; }
	// Horizontal and vertical inset of the text.
	void setTextInset (const CPoint& p) { textInset = p; }
	const CPoint& getTextInset () const { return textInset; }

	void draw (CDrawContext* context) override;

protected:
	void drawBack (CDrawContext* context);
	void drawText (CDrawContext* context, const std::string& text);

	ValueToStringFunction valueToString;
	int32_t precision {2};
	SharedPointer<CFontDesc> font;
	CColor fontColor {kWhiteCColor};
	CColor backColor {kBlackCColor};
	CColor frameColor {kBlackCColor};
	CHoriTxtAlign horiAlign {kCenterText};
	int32_t style {0};
	CCoord roundRectRadius {4.};
	CCoord frameWidth {1.};
	CPoint textInset {2., 0.};
};

class CTextLabel : public CParamDisplay
{
public:
	CTextLabel (const CRect& size, UTF8StringPtr text = nullptr, CBitmap* background = nullptr,
	            int32_t displayStyle = 0);

	// UTF-8 text; redraws when it changes.
	virtual void setText (const std::string& text);
	const std::string& getText () const { return text; }
	std::string getDisplayString () const override { return text; }

private:
	std::string text;
};

} // namespace VSTGUI
