#include "cslider.h"

#include "../cdrawcontext.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

//------------------------------------------------------------------------------------------------
// Modes and their strings
//------------------------------------------------------------------------------------------------
const std::vector<std::string>& getSliderModeStrings ()
{
	static const std::vector<std::string> strings {"touch",         "relative touch", "free click",
	                                               "QX free click", "ramp",           "use global"};
	return strings;
}

const char* sliderModeToString (CSliderMode mode)
{
	auto index = static_cast<size_t> (mode);
	const auto& strings = getSliderModeStrings ();
	return index < strings.size () ? strings[index].c_str () : strings.back ().c_str ();
}

bool sliderModeFromString (const std::string& text, CSliderMode& mode)
{
	const auto& strings = getSliderModeStrings ();
	for (size_t i = 0; i < strings.size (); ++i)
	{
		if (strings[i] == text)
		{
			mode = static_cast<CSliderMode> (i);
			return true;
		}
	}
	return false;
}

namespace {
CSliderMode globalSliderMode = CSliderMode::QXFreeClick;
}

void CSliderBase::setGlobalMode (CSliderMode mode)
{
	vstgui_assert (mode != CSliderMode::UseGlobal, "do not set the global mode to use global");
	if (mode == CSliderMode::UseGlobal)
		return;
	globalSliderMode = mode;
}

CSliderMode CSliderBase::getGlobalMode ()
{
	return globalSliderMode;
}

//------------------------------------------------------------------------------------------------
// CSliderBase
//------------------------------------------------------------------------------------------------
CSliderBase::CSliderBase (const CRect& rect, IControlListener* l, int32_t t) : CControl (rect, l, t)
{}

CSliderBase::~CSliderBase () noexcept
{
	stopRamp ();
}

void CSliderBase::setStyle (int32_t newStyle)
{
	int32_t s = newStyle & (kHorizontal | kVertical | kLeft | kRight | kTop | kBottom);
	if (!(s & (kHorizontal | kVertical)))
		s |= kHorizontal;
	if (s & kVertical)
		s &= ~kHorizontal;
	if (s & kHorizontal)
	{
		s &= ~(kTop | kBottom);
		if (!(s & (kLeft | kRight)))
			s |= kLeft;
		if (s & kRight)
			s &= ~kLeft;
	}
	else
	{
		s &= ~(kLeft | kRight);
		if (!(s & (kTop | kBottom)))
			s |= kBottom;
		if (s & kTop)
			s &= ~kBottom;
	}
	style = s;
	invalid ();
}

CSliderMode CSliderBase::getEffectiveSliderMode () const
{
	return sliderMode == CSliderMode::UseGlobal ? globalSliderMode : sliderMode;
}

void CSliderBase::setOffsetHandle (const CPoint& offset)
{
	offsetHandle = offset;
	invalid ();
}

void CSliderBase::setHandleSize (CCoord width, CCoord height)
{
	handleWidth = width;
	handleHeight = height;
	invalid ();
}

CCoord CSliderBase::getBase () const
{
	return isStyleHorizontal () ? size.left + offsetHandle.x : size.top + offsetHandle.y;
}

CCoord CSliderBase::getTravel () const
{
	if (isStyleHorizontal ())
		return size.getWidth () - 2. * offsetHandle.x - handleWidth;
	return size.getHeight () - 2. * offsetHandle.y - handleHeight;
}

CCoord CSliderBase::getCentringReference () const
{
	return getBase () + getHandleSizePrimary () / 2. - 1.;
}

namespace {
// The value runs against the coordinate when the zero lies at the right (horizontal) or at the
// bottom (vertical).
bool runsAgainstAxis (const CSliderBase& s)
{
	return s.isStyleHorizontal () ? s.isZeroAtFarEnd () : !s.isZeroAtFarEnd ();
}
} // namespace

CRect CSliderBase::calculateHandleRect (float normValue) const
{
	double n = runsAgainstAxis (*this) ? 1. - normValue : normValue;
	// The position is cut to whole units.
	CCoord pos = getBase () + std::trunc (n * getTravel ());
	CRect r;
	if (isStyleHorizontal ())
	{
		r.left = pos;
		r.top = size.top + offsetHandle.y;
	}
	else
	{
		r.left = size.left + offsetHandle.x;
		r.top = pos;
	}
	r.right = r.left + handleWidth;
	r.bottom = r.top + handleHeight;
	return r;
}

void CSliderBase::applyNormValue (float normValue)
{
	float old = getValue ();
	setValueNormalized (std::min (std::max (normValue, 0.f), 1.f));
	if (getValue () != old)
	{
		valueChanged ();
		invalid ();
	}
}

void CSliderBase::stopRamp ()
{
	if (rampTimer)
	{
		rampTimer->stop ();
		rampTimer = nullptr;
	}
}

CMouseEventResult CSliderBase::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!(buttons & kLButton))
		return kMouseEventNotHandled;

	// A press closes a wheel gesture that is still open.
	endMouseWheelEditing ();

	const CSliderMode mode = getEffectiveSliderMode ();
	bool onHandle = false;
	CCoord handlePos = 0.;
	if (mode != CSliderMode::FreeClick)
	{
		CRect handle = calculateHandleRect (getValueNormalized ());
		onHandle = handle.pointInside (where);
		handlePos = isStyleHorizontal () ? handle.left : handle.top;
	}
	const CCoord grabReference = getBase () + (along (where) - handlePos);
	switch (mode)
	{
		case CSliderMode::FreeClick: dragReference = getCentringReference (); break;
		case CSliderMode::QXFreeClick: dragReference = onHandle ? grabReference : getCentringReference (); break;
		default: dragReference = grabReference; break;
	}

	if (mode == CSliderMode::Touch && !onHandle)
		return kMouseDownEventHandledButDontNeedMovedOrUpEvents;

	fineReferenceSet = false;
	rememberedButtons = buttons;

	if (!(mode == CSliderMode::RelativeTouch && !onHandle) && checkDefaultValue (buttons))
	{
		float def = getDefaultValue ();
		if (def != getValue ())
		{
			beginEdit ();
			setValue (def);
			valueChanged ();
			invalid ();
			endEdit ();
		}
		return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
	}

	if (mode == CSliderMode::Ramp && !onHandle)
	{
		stopRamp ();
		rampTimer = makeOwned<CVSTGUITimer> ([this] (CVSTGUITimer*) { rampTick (); }, kRampPeriodMs, true);
	}

	startValue = getValue ();
	beginEdit ();
	lastPoint = where;

	if (buttons & kZoomModifier)
		return kMouseEventHandled;
	return onMouseMoved (where, buttons);
}

CMouseEventResult CSliderBase::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	if (!buttons.isLeftButton () || !isEditing ())
		return kMouseEventNotHandled;

	if (rampTimer)
	{
		lastPoint = where;
		return kMouseEventHandled;
	}

	const float current = getValueNormalized ();
	if (!fineReferenceSet)
	{
		fineReference = current;
		fineReferenceSet = true;
	}
	if (buttons != rememberedButtons)
	{
		fineReference = current;
		if (buttons & kZoomModifier)
			rememberedButtons = buttons;
	}
	else if (!(buttons & kZoomModifier))
		fineReference = current;

	const CCoord travel = getTravel ();
	if (travel <= 0.)
		return kMouseEventHandled;
	double n = (along (where) - dragReference) / travel;
	if (runsAgainstAxis (*this))
		n = 1. - n;
	if (buttons & kZoomModifier)
		n = fineReference + (n - fineReference) / zoomFactor;
	applyNormValue (static_cast<float> (n));
	return kMouseEventHandled;
}

void CSliderBase::rampTick ()
{
	const float v = getValueNormalized ();
	const CRect handle = calculateHandleRect (v);
	const CCoord centre = isStyleHorizontal () ? (handle.left + handle.right) / 2. : (handle.top + handle.bottom) / 2.;
	double step;
	if (isStyleHorizontal ())
		step = centre > lastPoint.x ? -0.1 : 0.1;
	else
		step = centre > lastPoint.y ? 0.1 : -0.1;
	if (isZeroAtFarEnd ())
		step = -step;

	const CCoord travel = getTravel ();
	if (travel <= 0.)
		return;
	double target = (along (lastPoint) - getCentringReference ()) / travel;
	if (runsAgainstAxis (*this))
		target = 1. - target;

	double next = v + step * getWheelInc ();
	if ((step > 0. && next > target) || (step < 0. && next < target))
	{
		// Reached the pointer: land on the centring value and follow the pointer from now on.
		next = target;
		stopRamp ();
		dragReference = getCentringReference ();
	}
	applyNormValue (static_cast<float> (next));
}

CMouseEventResult CSliderBase::onMouseUp (CPoint& where, const CButtonState& buttons)
{
	if (isEditing ())
	{
		rememberedButtons = CButtonState ();
		stopRamp ();
		endEdit ();
	}
	return kMouseEventHandled;
}

CMouseEventResult CSliderBase::onMouseCancel ()
{
	if (isEditing ())
	{
		float old = getValue ();
		setValue (startValue);
		if (getValue () != old)
		{
			valueChanged ();
			invalid ();
		}
		rememberedButtons = CButtonState ();
		stopRamp ();
		endEdit ();
	}
	return kMouseEventHandled;
}

bool CSliderBase::onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                           const CButtonState& buttons)
{
	if (!getMouseEnabled () || distance == 0.f)
		return false;
	onMouseWheelEditing ();
	applyNormValue (getValueNormalized () + stepTowardsFarEnd (distance, buttons & kZoomModifier));
	return true;
}

// Up and Right move the handle up or right, Down and Left back, by the wheel increment (a tenth of
// it with Shift); each key is a whole edit gesture.
int32_t CSliderBase::onKeyDown (VstKeyCode& keyCode)
{
	float direction = 0.f;
	switch (keyCode.virt)
	{
		case VKEY_UP:
		case VKEY_RIGHT: direction = 1.f; break;
		case VKEY_DOWN:
		case VKEY_LEFT: direction = -1.f; break;
		default: return -1;
	}
	if (!getMouseEnabled ())
		return -1;
	endMouseWheelEditing ();
	const float next = getValueNormalized () + stepTowardsFarEnd (direction, keyCode.modifier & MODIFIER_SHIFT);
	if (std::min (std::max (next, 0.f), 1.f) != getValueNormalized ())
	{
		beginEdit ();
		applyNormValue (next);
		endEdit ();
	}
	return 1;
}

// A step of `steps` wheel increments that moves the handle up or right (towards the far end of the
// axis) for positive steps: the value goes down where the zero lies at the far end, as a drag does.
float CSliderBase::stepTowardsFarEnd (float steps, bool fine) const
{
	float d = fine ? steps * 0.1f : steps;
	if (isZeroAtFarEnd ())
		d = -d;
	return d * getWheelInc ();
}

//------------------------------------------------------------------------------------------------
// CSlider
//------------------------------------------------------------------------------------------------
CSlider::CSlider (const CRect& rect, IControlListener* l, int32_t t, CBitmap* handle, CBitmap* background,
                  int32_t sliderStyle)
: CSliderBase (rect, l, t)
{
	setStyle (sliderStyle);
	if (background)
		setBackground (background);
	if (handle)
		setHandle (handle);
}

void CSlider::setHandle (CBitmap* bitmap)
{
	handleBitmap = bitmap;
	if (bitmap)
		setHandleSize (bitmap->getWidth (), bitmap->getHeight ());
	invalid ();
}

CRect CSlider::getTrackRect () const
{
	CRect r (size);
	if (isStyleHorizontal ())
	{
		r.inset (offsetHandle.x, 0.);
		if (trackWidth > 0.)
		{
			CCoord mid = size.top + size.getHeight () / 2.;
			r.top = mid - trackWidth / 2.;
			r.bottom = r.top + trackWidth;
		}
	}
	else
	{
		r.inset (0., offsetHandle.y);
		if (trackWidth > 0.)
		{
			CCoord mid = size.left + size.getWidth () / 2.;
			r.left = mid - trackWidth / 2.;
			r.right = r.left + trackWidth;
		}
	}
	return r;
}

void CSlider::draw (CDrawContext* context)
{
	if (getBackground ())
		context->drawBitmap (getBackground (), size);

	const CRect track = getTrackRect ();
	if (drawStyle & kDrawBack)
	{
		context->setFillColor (backColor);
		context->drawRoundRect (track, roundRectRadius, kDrawFilled);
	}

	auto centreOf = [this] (float n) {
		CRect h = calculateHandleRect (n);
		return isStyleHorizontal () ? (h.left + h.right) / 2. : (h.top + h.bottom) / 2.;
	};
	const float n = getValueNormalized ();
	if (drawStyle & kDrawValue)
	{
		float from = (drawStyle & kDrawValueFromCenter) ? 0.5f : ((drawStyle & kDrawInverted) ? 1.f : 0.f);
		CCoord a = centreOf (from);
		CCoord b = centreOf (n);
		CRect fill (track);
		if (isStyleHorizontal ())
		{
			fill.left = std::min (a, b);
			fill.right = std::max (a, b);
		}
		else
		{
			fill.top = std::min (a, b);
			fill.bottom = std::max (a, b);
		}
		fill.bound (track);
		if (!fill.isEmpty ())
		{
			context->setFillColor (valueColor);
			context->drawRoundRect (
			    fill, std::min (roundRectRadius, isStyleHorizontal () ? fill.getHeight () / 2. : fill.getWidth () / 2.),
			    kDrawFilled);
		}
	}
	if (drawStyle & kDrawFrame)
	{
		context->setFrameColor (frameColor);
		context->setLineWidth (frameWidth);
		context->drawRoundRect (track, roundRectRadius, kDrawStroked);
	}

	const CRect handle = calculateHandleRect (n);
	if (handleBitmap)
		context->drawBitmap (handleBitmap, handle);
	else if (drawStyle & kDrawHandle)
	{
		// A fader cap: a soft vertical gradient, a dark rim and a grip line across its centre.
		auto shade = [] (const CColor& c, double f) {
			auto ch = [f] (uint8_t v) { return static_cast<uint8_t> (std::min (255., std::max (0., v * f))); };
			return CColor (ch (c.red), ch (c.green), ch (c.blue), c.alpha);
		};
		const CCoord radius = std::min (3., std::min (handle.getWidth (), handle.getHeight ()) / 3.);
		context->fillRoundRectGradient (handle, radius, shade (handleColor, 1.08), shade (handleColor, 0.78));
		context->setFrameColor (shade (handleColor, 0.35));
		context->setLineWidth (1.);
		context->drawRoundRect (handle, radius, kDrawStroked);
		context->setFrameColor (handleLineColor);
		context->setLineWidth (2.);
		if (isStyleHorizontal ())
		{
			CCoord x = std::round ((handle.left + handle.right) / 2.);
			context->drawLine ({x, handle.top + 3.}, {x, handle.bottom - 3.});
		}
		else
		{
			CCoord y = std::round ((handle.top + handle.bottom) / 2.);
			context->drawLine ({handle.left + 3., y}, {handle.right - 3., y});
		}
	}
	setDirty (false);
}

} // namespace VSTGUI
