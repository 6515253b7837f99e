// The base of all controls (VSTGUI's CControl): tag, value with its range, default value, wheel
// increment, a listener plus further registered listeners, and the edit gesture (beginEdit and
// endEdit, counted).
#pragma once

#include "../cview.h"
#include "icontrollistener.h"

#include <vector>

namespace VSTGUI {

class CVSTGUITimer;

class CControl : public CView
{
public:
	CControl (const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1, CBitmap* background = nullptr);
	~CControl () noexcept override;

	//--- value (clamped to min..max; setValue marks the control for redrawing when it changes but
	// does not call valueChanged: that is for changes made by the user)
	virtual void setValue (float val);
	virtual float getValue () const { return value; }
	virtual void setValueNormalized (float val);
	virtual float getValueNormalized () const;
	virtual void setMin (float val) { vmin = val; }
	virtual float getMin () const { return vmin; }
	virtual void setMax (float val) { vmax = val; }
	virtual float getMax () const { return vmax; }
	float getRange () const { return vmax - vmin; }
	virtual void setDefaultValue (float val) { defaultValue = val; }
	virtual float getDefaultValue () const { return defaultValue; }
	// Normalised wheel step; 0.1 for a new control.
	virtual void setWheelInc (float val) { wheelInc = val; }
	virtual float getWheelInc () const { return wheelInc; }
	// Clamps the value into min..max.
	virtual void bounceValue ();

	//--- tag (controlTagWillChange / controlTagDidChange go to the listeners)
	virtual void setTag (int32_t val);
	int32_t getTag () const { return tag; }

	//--- edit gesture: the first beginEdit and the last endEdit notify the listeners
	virtual void beginEdit ();
	virtual void endEdit ();
	bool isEditing () const { return editCount > 0; }
	int32_t getEditCount () const { return editCount; }

	// Tells the listener and the registered listeners that the user changed the value.
	virtual void valueChanged ();

	//--- listeners
	void setListener (IControlListener* l) { listener = l; }
	IControlListener* getListener () const { return listener; }
	// Further listeners (not owned; may unregister themselves while being called).
	void registerControlListener (IControlListener* l);
	void unregisterControlListener (IControlListener* l);

	// A press that resets to the default value: only the left button, modifiers exactly
	// kDefaultValueModifier.
	virtual bool checkDefaultValue (CButtonState button);

	// The wheel's edit gesture: opened by a wheel step and closed 500 ms after the last one (or at
	// the next press, see endMouseWheelEditing).
	void onMouseWheelEditing ();
	void endMouseWheelEditing ();
	bool isWheelEditing () const { return wheelEditTimer.get () != nullptr; }

	// Modifier settings of every control: fine adjustment (Shift) and default-value click (Alt).
	static int32_t kZoomModifier;
	static int32_t kDefaultValueModifier;

protected:
	template <class F>
	void forEachListener (F f);

	IControlListener* listener {nullptr};
	std::vector<IControlListener*> subListeners;
	int32_t tag {-1};
	float value {0.f};
	float vmin {0.f};
	float vmax {1.f};
	float defaultValue {0.5f};
	float wheelInc {0.1f};
	int32_t editCount {0};
	SharedPointer<CVSTGUITimer> wheelEditTimer;
};

} // namespace VSTGUI
