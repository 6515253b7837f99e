// The controller of views built from a UI description (VSTGUI's IController).
#pragma once

#include "../lib/controls/icontrollistener.h"
#include "uiattributes.h"

namespace VSTGUI {

class CView;
class IUIDescription;

class IController : public IControlListener
{
public:
	// The tag of a control-tag name; registeredTag is the description's own value (-1 when it has
	// none). Default: the registered tag.
	virtual int32_t getTagForName (UTF8StringPtr name, int32_t registeredTag) const { return registeredTag; }
	// The listener for controls with this control-tag name. Default: the controller itself.
	virtual IControlListener* getControlListener (UTF8StringPtr controlTagName) { return this; }
	// A view for an element with a "custom-view-name" attribute (null: none).
	virtual CView* createView (const UIAttributes& attributes, const IUIDescription* description) { return nullptr; }
	// Called for every view built under this controller, children before their parent; returns
	// the view to use (normally the one given). Returning null drops the view (the loader releases
	// it); returning another view puts that one in its place (the given one is then the
	// controller's business).
	virtual CView* verifyView (CView* view, const UIAttributes& attributes, const IUIDescription* description)
	{
		return view;
	}
	// A controller for a view with a "sub-controller" attribute; the view that named it owns it.
	virtual IController* createSubController (UTF8StringPtr name, const IUIDescription* description) { return nullptr; }
};

} // namespace VSTGUI
