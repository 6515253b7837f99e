// A view holding child views (VSTGUI's CViewContainer). Children are placed in the container's
// own coordinates: a child at origin (0, 0) sits at the container's top left corner.
#pragma once

#include "ccolor.h"
#include "cview.h"

#include <functional>
#include <vector>

namespace VSTGUI {

class CViewContainer : public CView
{
public:
	explicit CViewContainer (const CRect& size);
	~CViewContainer () noexcept override;

	// Takes over the caller's reference of the view. False (and nothing taken) for null or a view
	// that already has a parent.
	virtual bool addView (CView* view);
	// Inserts before another child (at the end when before is not a child).
	virtual bool addView (CView* view, CView* before);
	// Removes a child; withForget drops the container's reference (normally destroying it).
	virtual bool removeView (CView* view, bool withForget = true);
	virtual bool removeAll (bool withForget = true);
	uint32_t getNbViews () const { return static_cast<uint32_t> (children.size ()); }
	CView* getView (uint32_t index) const;
	bool isChild (CView* view, bool deep = false) const;
	// The topmost visible child under the point (this container's parent coordinates).
	CView* getViewAt (const CPoint& where, bool deep = false) const;

	// Every child (deep: and their children) that is a T, in declaration order.
	template <class T>
	void getChildViewsOfType (std::vector<T*>& result, bool deep = true) const
	{
		for (CView* child : children)
		{
			if (auto typed = dynamic_cast<T*> (child))
				result.push_back (typed);
			if (deep)
				if (auto container = dynamic_cast<CViewContainer*> (child))
					container->getChildViewsOfType<T> (result, true);
		}
	}

	void setBackgroundColor (const CColor& color);
	const CColor& getBackgroundColor () const { return backgroundColor; }

	void draw (CDrawContext* context) override;
	void drawRect (CDrawContext* context, const CRect& updateRect) override;
	// Draws the background (colour, then bitmap) in this container's parent coordinates.
	virtual void drawBackgroundRect (CDrawContext* context, const CRect& updateRect);

	// Dispatch: a press goes to the topmost child under the pointer that handles it (front to
	// back); moves and the release go to the child that took the press.
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseCancel () override;
	bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	              const CButtonState& buttons) override;

	// For containers, invalidRect takes a rectangle in the container's own coordinates (its
	// children's); invalid () marks the whole container.
	void invalid () override;
	void invalidRect (const CRect& rect) override;
	bool attached (CView* parentView) override;
	bool removed (CView* parentView) override;

	// The child that took the current press (null when none).
	CView* getMouseDownView () const { return mouseDownView; }

protected:
	void beforeDelete () override;

	// Offers the point (in this container's coordinates) to the visible, mouse-enabled children
	// under it, topmost first, until `take` returns true. Works on a copy of the list, skipping
	// children removed meanwhile, since a child may remove itself or others while handling it.
	bool offerToChildrenAt (const CPoint& local, const CButtonState& buttons, const std::function<bool (CView*)>& take);

	std::vector<CView*> children;
	CColor backgroundColor {kTransparentCColor};
	CView* mouseDownView {nullptr};
};

} // namespace VSTGUI
