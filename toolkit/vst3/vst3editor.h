// The plug-in's editor view for VST 3 hosts (VSTGUI's VST3Editor).
//
// It builds its view tree from a UI description (a template of a .uidesc file in the bundle's
// Resources folder) with itself as the top controller, binds every control whose tag is one of
// the controller's parameter IDs (ParameterBinding), and shows the tree in a window that it creates
// inside the host's window when attached (an X11 window on Linux, a Win32 window on Windows; see
// editorplatform.h). Events and timers run on the host's UI thread: through the Linux::IRunLoop
// that the host offers through its IPlugFrame on Linux, through Win32 timers on Windows.
// The edit controller may be a VST3EditorDelegate to add sub-controllers and the like.
//
// Its content scale is the host's (IPlugViewContentScaleSupport) once the host has set one. Until
// then it follows the window system: the display's scale before it has a window (so that the
// first getSize is already right), then its window's, read when attached and followed when it
// changes; each change of size goes to the host through IPlugFrame::resizeView.
//
// The host may resize it (canResize): any size keeps the template's aspect and lies between
// kMinZoom and kMaxZoom times its size at the content scale. The zoom multiplies the content scale
// into the scale that the window draws at, so the view tree keeps the description's coordinates and
// every view is drawn as vectors at the new scale, its events taken back to those coordinates. A
// zoom asked of the editor (setZoomFactor) goes to the host through resizeView; the size the host
// then sets (onSize) decides the zoom shown, which the delegate hears (zoomChanged).
//
// Keys reach the view from the host (onKeyDown, onKeyUp) and from the window while it has the
// focus; both go to the frame's focus view. A click on a value display opens a field to type the
// value into (ValueEntry). A right-click asks the host for its context menu of
// the parameter under the pointer, with the delegate's entries added.
#pragma once

#include "../lib/cframe.h"
#include "../platform/platformwindow.h"
#include "../uidescription/icontroller.h"
#include "../uidescription/uidescription.h"
#include "vst3editordelegate.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <memory>
#include <string>

namespace VSTGUI {

class ParameterBinding;
class ValueEntry;

class VST3Editor : public Steinberg::Vst::EditorView,
                   public IController,
                   public IMouseObserver,
                   public Steinberg::IPlugViewContentScaleSupport,
                   public Steinberg::Vst::IParameterFinder
{
public:
	// templateName: the description's template that becomes the editor; xmlFile: the description,
	// a file name in the bundle's Resources folder (or an absolute path). The description is read
	// at once, since hosts ask for the size before they attach.
	VST3Editor (Steinberg::Vst::EditController* controller, UTF8StringPtr templateName, UTF8StringPtr xmlFile);
	~VST3Editor () override;

	// False when the description or its template cannot be used: the editor cannot open.
	bool isUsable () const { return usable; }
	// Why the editor could not open (or the last attach failed).
	const std::string& getError () const { return error; }
	const UIDescription* getUIDescription () const { return description.get (); }
	CFrame* getFrame () const { return frame; }
	// The host's (or the window system's) content scale, without the zoom.
	double getContentScaleFactor () const { return scaleFactor; }

	static constexpr double kMinZoom = 0.5;
	static constexpr double kMaxZoom = 2.;
	// The zoom shown: the editor's size over the template's size at the content scale.
	double getZoomFactor () const { return zoomFactor; }
	// Asks for a zoom (clamped to kMinZoom..kMaxZoom). Before the editor is attached it takes it
	// at once (getSize answers the zoomed size); while attached it asks the host for the size
	// through IPlugFrame::resizeView and follows what the host then sets with onSize. A host that
	// refuses leaves the zoom as it was, and the delegate hears that zoom again.
	void setZoomFactor (double zoom);
	// The editor's size in pixels at a zoom and the current content scale.
	Steinberg::ViewRect sizeAtZoom (double zoom) const;
	ParameterBinding* getParameterBinding () const { return binding.get (); }
	// Typing into the value displays (valueentry.h); null while there is no view tree.
	ValueEntry* getValueEntry () const { return valueEntry.get (); }
	// The editor's own window inside the host's (an X11 window ID, an HWND's value); 0 while it is
	// not attached.
	uint32_t getNativeWindow () const { return window ? window->nativeHandle () : 0; }
	// True when the editor's window went without the host removing the view (on X11: destroyed
	// with the host's window).
	bool isWindowClosed () const { return window && window->isClosed (); }

	// Builds the view tree without a window (attached does this first; offscreen use and tests
	// call it directly). False with getError () when the description has no such template.
	bool createFrame ();
	// Destroys the view tree (and the window); open edit gestures end at the controller.
	void destroyFrame ();

	//--- IPlugView
	Steinberg::tresult PLUGIN_API isPlatformTypeSupported (Steinberg::FIDString type) override;
	Steinberg::tresult PLUGIN_API attached (void* parent, Steinberg::FIDString type) override;
	Steinberg::tresult PLUGIN_API removed () override;
	Steinberg::tresult PLUGIN_API getSize (Steinberg::ViewRect* size) override;
	// A size the host sets is laid out at the nearest allowed zoom (as checkSizeConstraint finds
	// it); no rectangle, an empty or a negative one is refused with kInvalidArgument.
	Steinberg::tresult PLUGIN_API onSize (Steinberg::ViewRect* newSize) override;
	Steinberg::tresult PLUGIN_API canResize () override
	{
		return usable ? Steinberg::kResultTrue : Steinberg::kResultFalse;
	}
	// Turns the rectangle into the nearest allowed size (the nearest point on the line of sizes
	// that keep the aspect, clamped to the zoom's range), its left and top kept; an empty, negative
	// or absurdly large one becomes the smallest or the largest size.
	Steinberg::tresult PLUGIN_API checkSizeConstraint (Steinberg::ViewRect* rect) override;
	// kResultTrue only for a key the editor used.
	Steinberg::tresult PLUGIN_API onKeyDown (Steinberg::char16 key, Steinberg::int16 keyCode,
	                                         Steinberg::int16 modifiers) override;
	Steinberg::tresult PLUGIN_API onKeyUp (Steinberg::char16 key, Steinberg::int16 keyCode,
	                                       Steinberg::int16 modifiers) override;

	//--- IPlugViewContentScaleSupport
	Steinberg::tresult PLUGIN_API setContentScaleFactor (ScaleFactor factor) override;

	//--- IParameterFinder: x and y in the editor's pixels
	Steinberg::tresult PLUGIN_API findParameter (Steinberg::int32 xPos, Steinberg::int32 yPos,
	                                             Steinberg::Vst::ParamID& resultTag) override;

	//--- IController: the controls of the description report to the editor
	void valueChanged (CControl* control) override;
	void controlBeginEdit (CControl* control) override;
	void controlEndEdit (CControl* control) override;
	CView* createView (const UIAttributes& attributes, const IUIDescription* description) override;
	CView* verifyView (CView* view, const UIAttributes& attributes, const IUIDescription* description) override;
	IController* createSubController (UTF8StringPtr name, const IUIDescription* description) override;

	//--- IMouseObserver: right-clicks open the host's context menu
	CMouseEventResult onMouseDown (CFrame* frame, const CPoint& where, const CButtonState& buttons) override;

	OBJ_METHODS (VST3Editor, EditorView)
	DEFINE_INTERFACES
	DEF_INTERFACE (Steinberg::IPlugViewContentScaleSupport)
	DEF_INTERFACE (Steinberg::Vst::IParameterFinder)
	END_DEFINE_INTERFACES (EditorView)
	REFCOUNT_METHODS (EditorView)

private:
	void loadDescription (const std::string& xmlFile);
	void bindControls ();
	// The parameter under a point of the frame: the delegate's answer, else a bound control's tag.
	bool parameterAt (const CPoint& where, Steinberg::Vst::ParamID& paramID);
	Steinberg::ViewRect scaledRect () const { return sizeAtZoom (zoomFactor); }
	// The scale the window draws at: the content scale times the zoom.
	double drawScale () const { return scaleFactor * zoomFactor; }
	// The allowed zoom nearest to a size in pixels (a whole percent where that gives the same size).
	double zoomForSize (double width, double height) const;
	// Shows the zoom (the window takes the new draw scale) and tells the delegate.
	void applyZoom (double zoom);
	// The window system's scale, unless the host has set one.
	void followPlatformScale (double scale);
	void applyScale (double scale);
	void closeEventLoop ();
	// This editor no longer counts as open; when no editor is open, the platform's shared graphics
	// objects go (EditorPlatform::releaseEditorGraphics).
	void leaveOpenEditors ();

	std::string templateName;
	std::string error;
	bool usable {false};
	bool countedOpen {false};
	std::unique_ptr<UIDescription> description;
	CPoint templateSize;
	double scaleFactor {1.};
	double zoomFactor {1.};
	bool hostSetScale {false}; // from then on the window system's scale is ignored
	VST3EditorDelegate* delegate {nullptr};
	Steinberg::IPtr<ParameterBinding> binding;
	CFrame* frame {nullptr};
	std::unique_ptr<ValueEntry> valueEntry;
	std::unique_ptr<Platform::IEventLoop> eventLoop;
	std::unique_ptr<Platform::IWindow> window;
};

} // namespace VSTGUI
