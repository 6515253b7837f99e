// CPopupLayer: a layer over the whole frame that shows a popup (a list, a small dialog) above the
// editor. While it is open the views below get no presses: a press outside the popup's views
// dismisses it (when dismissOnOutsidePress) or is ignored. The layer removes itself from the frame
// when closed; the popup may close it from inside its own event handlers.
#pragma once

#include "../cframe.h"

#include <functional>

namespace VSTGUI {

class CPopupLayer : public CViewContainer
{
public:
	// Called once when the layer closes, for whatever reason.
	using CloseFunction = std::function<void ()>;

	// Opens a layer over the frame with the popup in it (frame coordinates) and gives the popup
	// the keyboard focus when it wants it. Returns the layer (owned by the frame), or null.
	static CPopupLayer* open (CFrame* frame, CView* popup, bool dismissOnOutsidePress, CloseFunction onClose = {});
	// The open layer of a frame, or null.
	static CPopupLayer* find (CFrame* frame);

	// Removes the layer from its frame (destroying it and the popup once nobody else holds them).
	void close ();

	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	bool onWheel (const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
	              const CButtonState& buttons) override;

private:
	explicit CPopupLayer (const CRect& area) : CViewContainer (area) {}
	void beforeDelete () override;

	bool dismissOnOutside {true};
	bool closing {false};
	CloseFunction onClose;
};

} // namespace VSTGUI
