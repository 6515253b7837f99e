// CScaleView: a decorative scale behind sliders: horizontal lines at given values of a range
// (e.g. a dB grid: +12, +6, 0, -6, -12), optionally labelled at the left and/or right side.
// The value range maps onto the view's height less an inset at the top and bottom, so that with
// inset = handle offset + handle height / 2 the lines meet the centre of a vertical slider's handle.
#pragma once

#include "ccolor.h"
#include "cfont.h"
#include "cview.h"

#include <string>
#include <vector>

namespace VSTGUI {

class CScaleView : public CView
{
public:
	enum LabelSide : int32_t
	{
		kLabelNone = 0,
		kLabelLeft = 1 << 0,
		kLabelRight = 1 << 1,
	};

	explicit CScaleView (const CRect& size);

	void setRange (double minValue, double maxValue);
	void setMinValue (double v) { setRange (v, maxValue); }
	void setMaxValue (double v) { setRange (minValue, v); }
	double getMinValue () const { return minValue; }
	double getMaxValue () const { return maxValue; }
	void setLineValues (const std::vector<double>& values)
	{
		lineValues = values;
		invalid ();
	}
	const std::vector<double>& getLineValues () const { return lineValues; }
	void setInset (CCoord top, CCoord bottom)
	{
		insetTop = top;
		insetBottom = bottom;
		invalid ();
	}
	CCoord getInsetTop () const { return insetTop; }
	CCoord getInsetBottom () const { return insetBottom; }
	// Width of the label column on each labelled side; the lines run between them.
	void setLabelWidth (CCoord w) { labelWidth = w; }
	CCoord getLabelWidth () const { return labelWidth; }
	void setLabelSide (int32_t side) { labelSide = side; }
	int32_t getLabelSide () const { return labelSide; }
	void setLabelSuffix (const std::string& s) { labelSuffix = s; }
	const std::string& getLabelSuffix () const { return labelSuffix; }

	void setLineColor (const CColor& c) { lineColor = c; }
	const CColor& getLineColor () const { return lineColor; }
	// Colour of the line at value 0 (when the range holds 0).
	void setZeroLineColor (const CColor& c) { zeroLineColor = c; }
	const CColor& getZeroLineColor () const { return zeroLineColor; }
	void setFontColor (const CColor& c) { fontColor = c; }
	const CColor& getFontColor () const { return fontColor; }
	void setFont (CFontRef f);
	CFontRef getFont () const { return font; }
	void setLineWidth (CCoord w) { lineWidth = w; }
	CCoord getLineWidth () const { return lineWidth; }

	// Vertical position (parent coordinates) of a value's line.
	CCoord valueToY (double value) const;

	void draw (CDrawContext* context) override;

private:
	double minValue {-12.};
	double maxValue {12.};
	std::vector<double> lineValues {12., 6., 0., -6., -12.};
	CCoord insetTop {0.};
	CCoord insetBottom {0.};
	CCoord labelWidth {28.};
	int32_t labelSide {kLabelLeft | kLabelRight};
	std::string labelSuffix;
	CColor lineColor {255, 255, 255, 40};
	CColor zeroLineColor {255, 255, 255, 90};
	CColor fontColor {150, 158, 170, 255};
	SharedPointer<CFontDesc> font;
	CCoord lineWidth {1.};
};

} // namespace VSTGUI
