// The base of all views (VSTGUI's CView).
//
// A view's size (getViewSize) is in its parent container's coordinates, and so are the points of
// the mouse events it receives and the context it draws in. Views are reference counted: a new
// view has one reference, which addView hands to the container; the container forgets its views
// when it is destroyed or when they are removed.
#pragma once

#include "cbitmap.h"
#include "cbuttonstate.h"
#include "cgeometry.h"
#include "iviewlistener.h"
#include "vstkeycode.h"

#include <vector>

namespace VSTGUI {

class CDrawContext;
class CFrame;
class CViewContainer;
class IController;

class CView : public CBaseObject
{
public:
	explicit CView (const CRect& size);
	~CView () noexcept override;

	//--- drawing
	// Draws the whole view (default: the background bitmap, if any).
	virtual void draw (CDrawContext* context);
	// Draws the part of the view inside updateRect (parent coordinates); default calls draw.
	virtual void drawRect (CDrawContext* context, const CRect& updateRect);
	// Marks the view's whole area for redrawing.
	virtual void invalid () { invalidRect (getViewSize ()); }
	// Marks an area (this view's parent coordinates) for redrawing; reaches the frame when attached.
	virtual void invalidRect (const CRect& rect);
	virtual void setDirty (bool state = true) { dirty = state; }
	bool isDirty () const { return dirty; }

	//--- mouse
	virtual CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons);
	virtual CMouseEventResult onMouseCancel ();
	// distance: positive away from the user. True when the view used it.
	virtual bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	                      const CButtonState& buttons);
	// True when the point (parent coordinates) is inside the view.
	virtual bool hitTest (const CPoint& where, const CButtonState& buttons = -1);

	//--- keyboard: keys go to the frame's focus view. 1 when the view used the key, -1 when not.
	virtual int32_t onKeyDown (VstKeyCode& keyCode) { return -1; }
	virtual int32_t onKeyUp (VstKeyCode& keyCode) { return -1; }
	// True for views that take the keyboard focus when pressed.
	virtual bool wantsFocus () const { return false; }
	// Called by the frame when the view becomes its focus view or stops being it; they tell the
	// view listeners (viewTookFocus, viewLostFocus).
	virtual void takeFocus ();
	virtual void looseFocus ();

	//--- geometry
	const CRect& getViewSize () const { return size; }
	virtual void setViewSize (const CRect& rect, bool invalidate = true);
	CCoord getWidth () const { return size.getWidth (); }
	CCoord getHeight () const { return size.getHeight (); }
	// Converts a point from this view's parent coordinates to frame coordinates and back.
	CPoint& localToFrame (CPoint& point) const;
	CPoint& frameToLocal (CPoint& point) const;

	//--- properties
	virtual void setVisible (bool state);
	bool isVisible () const { return visible; }
	virtual void setMouseEnabled (bool state) { mouseEnabled = state; }
	bool getMouseEnabled () const { return mouseEnabled; }
	virtual void setTransparency (bool state);
	bool getTransparency () const { return transparent; }
	virtual void setBackground (CBitmap* bitmap);
	CBitmap* getBackground () const { return backgroundBitmap; }

	//--- hierarchy
	CView* getParentView () const { return parent; }
	CViewContainer* getParentContainer () const;
	CFrame* getFrame () const;
	bool isAttached () const { return attachedFlag; }
	// Called by the container when the view enters or leaves an attached tree.
	virtual bool attached (CView* parentView);
	virtual bool removed (CView* parentView);
	// Set by the container (no reference is taken).
	void setParentView (CView* view) { parent = view; }

	//--- listeners (not owned; may unregister themselves while being called)
	void registerViewListener (IViewListener* listener);
	void unregisterViewListener (IViewListener* listener);

	//--- a controller owned by this view (the UI description's sub-controller): deleted after the
	// view's children and after the view's viewWillDelete listeners. Replacing deletes the old one.
	void setController (IController* controller);
	IController* getController () const { return controller; }

protected:
	void beforeDelete () override;
	void notifyWillDelete ();
	template <class F>
	void forEachViewListener (F f);

	CRect size;

private:
	CView* parent {nullptr};
	SharedPointer<CBitmap> backgroundBitmap;
	std::vector<IViewListener*> viewListeners;
	IController* controller {nullptr};
	bool dirty {false};
	bool visible {true};
	bool mouseEnabled {true};
	bool transparent {false};
	bool attachedFlag {false};
	bool willDeleteNotified {false};

	friend class CFrame;
};

} // namespace VSTGUI
