#include "ccontrol.h"

#include "../cvstguitimer.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

int32_t CControl::kZoomModifier = kShift;
int32_t CControl::kDefaultValueModifier = kAlt;

namespace {
constexpr uint32_t kWheelEditEndDelayMs = 500;
}

CControl::CControl (const CRect& rect, IControlListener* l, int32_t t, CBitmap* bitmap)
: CView (rect), listener (l), tag (t)
{
	if (bitmap)
		setBackground (bitmap);
}

CControl::~CControl () noexcept
{
	wheelEditTimer = nullptr;
}

void CControl::setValue (float val)
{
	if (std::isnan (val))
		return;
	val = std::min (std::max (val, vmin), vmax);
	if (val != value)
	{
		value = val;
		setDirty (true);
		invalid ();
	}
}

void CControl::setValueNormalized (float val)
{
	if (std::isnan (val))
		return;
	val = std::min (std::max (val, 0.f), 1.f);
	setValue (getRange () == 0.f ? vmin : vmin + val * getRange ());
}

float CControl::getValueNormalized () const
{
	float range = getRange ();
	if (range == 0.f)
		return 0.f;
	return (value - vmin) / range;
}

void CControl::bounceValue ()
{
	value = std::min (std::max (value, vmin), vmax);
}

void CControl::setTag (int32_t val)
{
	if (val == tag)
		return;
	forEachListener ([this] (IControlListener* l) { l->controlTagWillChange (this); });
	tag = val;
	forEachListener ([this] (IControlListener* l) { l->controlTagDidChange (this); });
}

template <class F>
void CControl::forEachListener (F f)
{
	// Registered listeners first, then the listener; each may unregister itself while called.
	auto copy = subListeners;
	for (IControlListener* l : copy)
		if (std::find (subListeners.begin (), subListeners.end (), l) != subListeners.end ())
			f (l);
	if (listener)
		f (listener);
}

void CControl::beginEdit ()
{
	if (editCount++ == 0)
		forEachListener ([this] (IControlListener* l) { l->controlBeginEdit (this); });
}

void CControl::endEdit ()
{
	if (editCount <= 0)
		return;
	if (editCount == 1)
		forEachListener ([this] (IControlListener* l) { l->controlEndEdit (this); });
	--editCount;
}

void CControl::valueChanged ()
{
	forEachListener ([this] (IControlListener* l) { l->valueChanged (this); });
}

void CControl::registerControlListener (IControlListener* l)
{
	if (l && std::find (subListeners.begin (), subListeners.end (), l) == subListeners.end ())
		subListeners.push_back (l);
}

void CControl::unregisterControlListener (IControlListener* l)
{
	subListeners.erase (std::remove (subListeners.begin (), subListeners.end (), l), subListeners.end ());
}

bool CControl::checkDefaultValue (CButtonState button)
{
	return button.isLeftButton () && button.getModifierState () == kDefaultValueModifier;
}

void CControl::onMouseWheelEditing ()
{
	if (!wheelEditTimer)
	{
		beginEdit ();
		wheelEditTimer =
		    makeOwned<CVSTGUITimer> ([this] (CVSTGUITimer*) { endMouseWheelEditing (); }, kWheelEditEndDelayMs, true);
	}
	else
	{
		// Each further wheel step pushes the end of the gesture out again.
		wheelEditTimer->stop ();
		wheelEditTimer->start ();
	}
}

void CControl::endMouseWheelEditing ()
{
	if (!wheelEditTimer)
		return;
	wheelEditTimer = nullptr;
	endEdit ();
}

} // namespace VSTGUI
