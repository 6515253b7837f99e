// Sliders: CSliderBase (value, geometry, mouse handling with six interaction modes, wheel) and
// CSlider (drawing: drawn style with colours, optional bitmaps).
#pragma once

#include "../ccolor.h"
#include "../cvstguitimer.h"
#include "ccontrol.h"

#include <string>
#include <vector>

namespace VSTGUI {

// Interaction modes: enumeration values and the strings of the description attribute "mode".
enum class CSliderMode : int32_t
{
	Touch = 0,         // "touch"
	RelativeTouch = 1, // "relative touch"
	FreeClick = 2,     // "free click"
	QXFreeClick = 3,   // "QX free click"
	Ramp = 4,          // "ramp"
	UseGlobal = 5,     // "use global"
};

// The description string of a mode ("use global" for anything out of range).
const char* sliderModeToString (CSliderMode mode);
// Exact, case-sensitive match of one of the six strings; false leaves mode untouched.
bool sliderModeFromString (const std::string& text, CSliderMode& mode);
// The six strings in the order of the table.
const std::vector<std::string>& getSliderModeStrings ();

class CSliderBase : public CControl
{
public:
	// Style bits: the axis, and where the value's zero lies.
	enum Style : int32_t
	{
		kHorizontal = 1 << 0,
		kVertical = 1 << 1,
		kLeft = 1 << 2,   // zero at the left (horizontal)
		kRight = 1 << 3,  // zero at the right (horizontal)
		kTop = 1 << 4,    // zero at the top (vertical)
		kBottom = 1 << 5, // zero at the bottom (vertical)
	};

	CSliderBase (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1);
	~CSliderBase () noexcept override;

	//--- style
	// kHorizontal or kVertical, with kLeft/kRight or kBottom/kTop (missing end: left / bottom).
	virtual void setStyle (int32_t newStyle);
	int32_t getStyle () const { return style; }
	bool isStyleHorizontal () const { return (style & kVertical) == 0; }
	// True when the zero lies at the right (horizontal) or at the top (vertical).
	bool isZeroAtFarEnd () const { return isStyleHorizontal () ? (style & kRight) != 0 : (style & kTop) != 0; }

	//--- modes
	void setSliderMode (CSliderMode mode) { sliderMode = mode; }
	CSliderMode getSliderMode () const { return sliderMode; }
	// The own mode, or the global one when the own mode is UseGlobal.
	CSliderMode getEffectiveSliderMode () const;
	// Module-wide mode (QXFreeClick at start); UseGlobal is refused with the assertion
	// "do not set the global mode to use global".
	static void setGlobalMode (CSliderMode mode);
	static CSliderMode getGlobalMode ();

	//--- geometry
	void setOffsetHandle (const CPoint& offset);
	const CPoint& getOffsetHandle () const { return offsetHandle; }
	// Handle width and height (default 1 by 1; a handle bitmap sets it to the bitmap's size).
	void setHandleSize (CCoord width, CCoord height);
	CPoint getHandleSize () const { return {handleWidth, handleHeight}; }
	CCoord getHandleSizePrimary () const { return isStyleHorizontal () ? handleWidth : handleHeight; }
	// Length over which the handle moves.
	CCoord getTravel () const;
	// The view's edge along the axis plus the handle offset along the axis.
	CCoord getBase () const;
	// base + handle size / 2 - 1.
	CCoord getCentringReference () const;
	// The handle rectangle for a normalised value (parent coordinates), position cut to whole units.
	CRect calculateHandleRect (float normValue) const;

	void setZoomFactor (float factor) { zoomFactor = factor; }
	float getZoomFactor () const { return zoomFactor; }

	//--- state for tests
	bool isRampRunning () const { return rampTimer.get () != nullptr; }

	//--- events
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseCancel () override;
	bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	              const CButtonState& buttons) override;
	int32_t onKeyDown (VstKeyCode& keyCode) override;
	bool wantsFocus () const override { return true; }

	static constexpr uint32_t kRampPeriodMs = 16;

protected:
	void rampTick ();
	void stopRamp ();
	CCoord along (const CPoint& p) const { return isStyleHorizontal () ? p.x : p.y; }
	// Sets the normalised value (clamped); valueChanged and redraw when it changed.
	void applyNormValue (float normValue);
	float stepTowardsFarEnd (float steps, bool fine) const;

	int32_t style {kHorizontal | kLeft};
	CSliderMode sliderMode {CSliderMode::UseGlobal};
	CPoint offsetHandle;
	CCoord handleWidth {1.};
	CCoord handleHeight {1.};
	float zoomFactor {10.f};

	// mouse handling state
	double dragReference {0.};
	float startValue {0.f};
	float fineReference {0.f};
	bool fineReferenceSet {false};
	CButtonState rememberedButtons;
	bool buttonsRemembered {false};
	CPoint lastPoint;
	SharedPointer<CVSTGUITimer> rampTimer;
};

class CSlider : public CSliderBase
{
public:
	enum DrawStyle : int32_t
	{
		kDrawFrame = 1 << 0,
		kDrawBack = 1 << 1,
		kDrawValue = 1 << 2,
		kDrawValueFromCenter = 1 << 3,
		kDrawInverted = 1 << 4,
		kDrawHandle = 1 << 5, // a drawn handle when there is no handle bitmap
	};

	CSlider (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1, CBitmap* handle = nullptr,
	         CBitmap* background = nullptr, int32_t sliderStyle = kHorizontal | kLeft);

	// Handle bitmap (sets the handle size to the bitmap's size).
	void setHandle (CBitmap* bitmap);
	CBitmap* getHandle () const { return handleBitmap; }

	void setDrawStyle (int32_t newStyle)
	{
		drawStyle = newStyle;
		invalid ();
	}
	int32_t getDrawStyle () const { return drawStyle; }
	void setFrameWidth (CCoord width) { frameWidth = width; }
	CCoord getFrameWidth () const { return frameWidth; }
	void setFrameColor (const CColor& c) { frameColor = c; }
	const CColor& getFrameColor () const { return frameColor; }
	void setBackColor (const CColor& c) { backColor = c; }
	const CColor& getBackColor () const { return backColor; }
	void setValueColor (const CColor& c) { valueColor = c; }
	const CColor& getValueColor () const { return valueColor; }
	void setHandleColor (const CColor& c) { handleColor = c; }
	const CColor& getHandleColor () const { return handleColor; }
	void setHandleLineColor (const CColor& c) { handleLineColor = c; }
	const CColor& getHandleLineColor () const { return handleLineColor; }
	// Thickness of the drawn track across the axis, centred (0: the whole view).
	void setTrackWidth (CCoord width) { trackWidth = width; }
	CCoord getTrackWidth () const { return trackWidth; }
	void setRoundRectRadius (CCoord radius) { roundRectRadius = radius; }
	CCoord getRoundRectRadius () const { return roundRectRadius; }

	void draw (CDrawContext* context) override;

	// The drawn track (parent coordinates).
	CRect getTrackRect () const;

private:
	SharedPointer<CBitmap> handleBitmap;
	int32_t drawStyle {kDrawBack | kDrawValue | kDrawHandle};
	CCoord frameWidth {1.};
	CColor frameColor {60, 66, 76, 255};
	CColor backColor {30, 33, 39, 255};
	CColor valueColor {64, 156, 255, 255};
	CColor handleColor {220, 224, 230, 255};
	CColor handleLineColor {40, 44, 52, 255};
	CCoord trackWidth {0.};
	CCoord roundRectRadius {0.};
};

} // namespace VSTGUI
