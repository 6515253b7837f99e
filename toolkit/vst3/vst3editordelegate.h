// What an edit controller can add to its VST3Editor (VSTGUI's VST3EditorDelegate). Every
// operation has a default that adds nothing, so a controller overrides only what it needs.
#pragma once

#include "../lib/cgeometry.h"
#include "../uidescription/icontroller.h"
#include "../uidescription/iuidescription.h"
#include "../uidescription/uiattributes.h"

#include "pluginterfaces/vst/vsttypes.h"

namespace VSTGUI {

class CView;
class COptionMenu;
class VST3Editor;

class VST3EditorDelegate
{
public:
	virtual ~VST3EditorDelegate () noexcept = default;

	// A view for a description element with a "custom-view-name" attribute. Default: none.
	virtual CView* createCustomView (UTF8StringPtr name, const UIAttributes& attributes,
	                                 const IUIDescription* description, VST3Editor* editor)
	{
		return nullptr;
	}
	// Sees every view the editor's own controller builds; returns the view to use. Default: as is.
	virtual CView* verifyView (CView* view, const UIAttributes& attributes, const IUIDescription* description,
	                           VST3Editor* editor)
	{
		return view;
	}
	// The parameter under a point of the editor (frame coordinates), for the host. Default: none,
	// which leaves it to the editor's bound controls.
	virtual bool findParameter (const CPoint& pos, Steinberg::Vst::ParamID& paramID, VST3Editor* editor)
	{
		return false;
	}
	// A tag that is not a parameter of the controller even if the IDs match. Default: none is.
	virtual bool isPrivateParameter (const Steinberg::Vst::ParamID paramID) { return false; }
	// After the editor opened, and before it closes.
	virtual void didOpen (VST3Editor* editor) {}
	virtual void willClose (VST3Editor* editor) {}
	// The zoom the editor shows now (VST3Editor::getZoomFactor): after the host set a new size, or
	// again after the host refused the size of a zoom asked for.
	virtual void zoomChanged (VST3Editor* editor, double zoom) {}
	// Entries to add to the host's context menu for a point of the editor (frame coordinates); the
	// editor takes over the returned reference. Default: none.
	virtual COptionMenu* createContextMenu (const CPoint& pos, VST3Editor* editor) { return nullptr; }
	// A controller for a description view with a "sub-controller" attribute; the toolkit owns what
	// it returns. Default: none.
	virtual IController* createSubController (UTF8StringPtr name, const IUIDescription* description, VST3Editor* editor)
	{
		return nullptr;
	}
};

} // namespace VSTGUI
