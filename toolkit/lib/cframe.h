// The root of a view tree (VSTGUI's CFrame). It is what a platform window shows: it implements
// Platform::IWindowClient (painting through the platform's graphics context, pointer events into the view tree) and can
// also paint offscreen (tests, screenshots) without any window.
//
// Lifetime: create with new, add views, and forget() it (or call close()) to destroy the tree.
#pragma once

#include "../platform/platformwindow.h"
#include "cviewcontainer.h"

#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class CFrame;

// Sees every press before the frame's views do (VSTGUI's IMouseObserver); a press it answers with
// kMouseEventHandled goes no further and opens no gesture.
class IMouseObserver
{
public:
	virtual ~IMouseObserver () = default;
	virtual CMouseEventResult onMouseDown (CFrame* frame, const CPoint& where, const CButtonState& buttons) = 0;
	// The pointer moved over the frame with no gesture open (hovering).
	virtual void onMouseMoved (CFrame* frame, const CPoint& where, const CButtonState& buttons) {}
};

class CFrame : public CViewContainer, public Platform::IWindowClient
{
public:
	// The frame's rectangle; its origin is always (0, 0).
	explicit CFrame (const CRect& size);
	~CFrame () noexcept override;

	// Removes every view and drops the creator's reference.
	void close ();

	//--- the platform window (not owned; null when offscreen). Invalid areas are passed on to it.
	void setPlatformWindow (Platform::IWindow* window);
	Platform::IWindow* getPlatformWindow () const { return platformWindow; }
	// Resizes the frame (and the window).
	bool setSize (CCoord width, CCoord height);

	//--- invalidation: the union of every area marked since the last paint (frame coordinates)
	void invalidRect (const CRect& rect) override;
	const CRect& getInvalidRect () const { return invalidArea; }
	bool hasInvalidRect () const { return !invalidArea.isEmpty (); }
	void clearInvalidRect () { invalidArea = CRect (); }

	//--- painting
	// Paints the area (frame coordinates) into a context whose user space is frame coordinates.
	void paint (Platform::IGraphicsContext& context, const CRect& area);
	// Paints the whole frame into a new image, scaled; null when no image can be made.
	std::unique_ptr<Platform::IImage> renderToImage (double scale = 1., std::string* error = nullptr);
	// Paints the whole frame into a PNG file. False and a message in error when it cannot.
	bool renderToPNG (const std::string& path, double scale = 1., std::string* error = nullptr);

	//--- events in frame coordinates (what the platform window calls; tests call them too)
	CMouseEventResult mouseDown (const CPoint& where, const CButtonState& buttons);
	CMouseEventResult mouseMoved (const CPoint& where, const CButtonState& buttons);
	CMouseEventResult mouseUp (const CPoint& where, const CButtonState& buttons);
	CMouseEventResult mouseCancel ();
	bool mouseWheel (const CPoint& where, float distance, const CButtonState& buttons,
	                 CMouseWheelAxis axis = kMouseWheelAxisY);
	// True between a press that a view took with kMouseEventHandled and its release or cancel.
	bool isMouseGestureActive () const { return gestureActive; }
	// Observers are not owned; unregister before they go.
	void registerMouseObserver (IMouseObserver* observer);
	void unregisterMouseObserver (IMouseObserver* observer);

	//--- keyboard: the focus view is the last pressed view that wants the focus (null: none). A change
	// calls looseFocus on the old one, then takeFocus on the new one.
	void setFocusView (CView* view);
	CView* getFocusView () const { return focusView; }
	// Escape during a gesture cancels it; other keys go to the focus view. 1 when used, else -1.
	int32_t keyDown (VstKeyCode& keyCode);
	int32_t keyUp (VstKeyCode& keyCode);

	// Converts platform pointer bits into a CButtonState.
	static CButtonState buttonStateFromEvent (const Platform::PointerEvent& event);

	//--- Platform::IWindowClient
	void platformPaint (Platform::IGraphicsContext& context, double x, double y, double width, double height) override;
	void platformPointerDown (const Platform::PointerEvent& event) override;
	void platformPointerMoved (const Platform::PointerEvent& event) override;
	void platformPointerUp (const Platform::PointerEvent& event) override;
	void platformPointerCancel () override;
	void platformPointerWheel (const Platform::PointerEvent& event) override;
	bool platformKeyDown (const VstKeyCode& key) override;
	bool platformKeyUp (const VstKeyCode& key) override;
	// The window lost the keyboard: so does the focus view.
	void platformFocusLost () override;

	// Overridden so that a frame's view size always starts at (0, 0).
	void setViewSize (const CRect& rect, bool invalidate = true) override;

private:
	Platform::IWindow* platformWindow {nullptr};
	CRect invalidArea;
	bool gestureActive {false};
	CView* focusView {nullptr}; // cleared by the view when it leaves the tree
	std::vector<IMouseObserver*> mouseObservers;
};

} // namespace VSTGUI
