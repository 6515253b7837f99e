/*
 * Implements the host-facing plug-in view that shows a UI-description template in a CFrame. The
 * constructor loads and checks the description. attached creates the host's event loop, installs
 * it as the timer loop, builds the frame, binds its controls and opens the platform window.
 * removed and the destructor undo these steps in reverse order. Control callbacks go to the
 * ParameterBinding, and an optional delegate found on the controller supplies custom views,
 * sub-controllers, menus and parameter lookup. The reported size is the template size times a
 * scale that comes from the display, the window's DPI or the host.
 */
#include "vst3editor.h"

#include "../lib/controls/ccontrol.h"
#include "../lib/cvstguitimer.h"
#include "editorplatform.h"
#include "hostcontextmenu.h"
#include "moduleresources.h"
#include "parameterbinding.h"
#include "../uidescription/uilimits.h"

#include "pluginterfaces/base/keycodes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace VSTGUI {

using namespace Steinberg;

namespace {

// The toolkit's timers run on one process-wide loop. Each open editor installs its host's loop;
// the most recently opened one that is still open drives them, and when the last editor closes
// the loop that was there before the first one comes back.
std::vector<Platform::IEventLoop*> openEditorLoops;
// The timer loop that was installed before the first editor opened; it is restored when the list
// becomes empty.
Platform::IEventLoop* loopBeforeEditors = nullptr;

void installEditorLoop (Platform::IEventLoop* loop)
{
	Platform::IEventLoop* previous = setTimerEventLoop (loop);
	// Only the first editor saves the previous loop, since every later one would get another
	// editor's loop back.
	if (openEditorLoops.empty ())
		loopBeforeEditors = previous;
	openEditorLoops.push_back (loop);
}

void uninstallEditorLoop (Platform::IEventLoop* loop)
{
	auto it = std::find (openEditorLoops.begin (), openEditorLoops.end (), loop);
	if (it == openEditorLoops.end ())
		return;
	openEditorLoops.erase (it);
	// With editors A then B open, closing A leaves B's loop in place; closing B afterwards
	// restores the saved loop. A loop not in the list is ignored, so a second uninstall does
	// nothing.
	setTimerEventLoop (openEditorLoops.empty () ? loopBeforeEditors : openEditorLoops.back ());
}

// The toolkit's key for the host's character, virtual key code and modifiers.
VstKeyCode toolkitKey (char16 character, int16 keyCode, int16 modifiers)
{
	VstKeyCode key;
	// Named keys become virtual keys without a character; any other key carries the host's
	// character.
	switch (keyCode)
	{
		case KEY_LEFT: key.virt = VKEY_LEFT; break;
		case KEY_UP: key.virt = VKEY_UP; break;
		case KEY_RIGHT: key.virt = VKEY_RIGHT; break;
		case KEY_DOWN: key.virt = VKEY_DOWN; break;
		case KEY_ESCAPE: key.virt = VKEY_ESCAPE; break;
		case KEY_RETURN:
		case KEY_ENTER: key.virt = VKEY_RETURN; break;
		case KEY_TAB: key.virt = VKEY_TAB; break;
		case KEY_BACK: key.virt = VKEY_BACK; break;
		default: key.character = character; break;
	}
	// Only shift, alternate and command are carried over; other host modifier bits are dropped.
	if (modifiers & kShiftKey)
		key.modifier |= MODIFIER_SHIFT;
	if (modifiers & kAlternateKey)
		key.modifier |= MODIFIER_ALTERNATE;
	if (modifiers & kCommandKey)
		key.modifier |= MODIFIER_COMMAND;
	return key;
}

// Editors of the module attached to a host's window now.
std::atomic<int> openEditors {0};

} // namespace

// delegate is null unless the controller also implements VST3EditorDelegate; every delegate hook
// checks for that and falls back.
VST3Editor::VST3Editor (Vst::EditController* editController, UTF8StringPtr name, UTF8StringPtr xmlFile)
: EditorView (editController), templateName (name ? name : ""),
  delegate (dynamic_cast<VST3EditorDelegate*> (editController)), binding (owned (new ParameterBinding (editController)))
{
	const double displayScale = EditorPlatform::displayScale ();
	// A non-positive display scale leaves the default scale factor in place.
	if (displayScale > 0.)
		scaleFactor = displayScale;
	loadDescription (xmlFile ? xmlFile : "");
}

VST3Editor::~VST3Editor ()
{
	// A host that never called removed: close as removed would.
	if (frame)
		destroyFrame ();
	// The loop and the open-editor count are released even if the frame was never built.
	closeEventLoop ();
	leaveOpenEditors ();
}

void VST3Editor::loadDescription (const std::string& xmlFile)
{
	const std::string path = resolveResourcePath (xmlFile);
	description = std::make_unique<UIDescription> (path);
	// On any failure usable stays false, so attached refuses and createFrame builds nothing.
	if (!description->parse ())
		error = "cannot read the UI description " + path + ": " + description->getError ();
	else if (!description->getTemplateSize (templateName.c_str (), templateSize) || templateSize.x <= 0. ||
	         templateSize.y <= 0.)
		error = "the UI description " + path + " has no template '" + templateName + "' with a size up to " +
		        std::to_string (static_cast<int> (UILimits::kMaxExtent)) + " x " +
		        std::to_string (static_cast<int> (UILimits::kMaxExtent));
	else
	{
		usable = true;
		rect = scaledRect ();
	}
	if (!usable)
		printUIDescriptionProblemOnce ("error: " + error);
}

ViewRect VST3Editor::scaledRect () const
{
	// lround rounds half away from zero: 401 × 1.5 = 601.5 gives 602 pixels.
	return ViewRect (0, 0, static_cast<int32> (std::lround (templateSize.x * scaleFactor)),
	                 static_cast<int32> (std::lround (templateSize.y * scaleFactor)));
}

bool VST3Editor::createFrame ()
{
	if (frame)
		return true;
	if (!usable)
		return false;
	// The frame is in unscaled template units; the window's content scale does the scaling.
	frame = new CFrame (CRect (0., 0., templateSize.x, templateSize.y));
	std::string buildError;
	CView* view = description->createView (templateName.c_str (), this, &buildError);
	if (!view)
	{
		error = "cannot build the template '" + templateName + "': " + buildError;
		printUIDescriptionProblemOnce ("error: " + error);
		frame->close ();
		// frame is reset so that a later attached can try again.
		frame = nullptr;
		return false;
	}
	frame->addView (view);
	frame->registerMouseObserver (this);
	// Binding runs after the template is in the frame so that the deep search finds every control.
	bindControls ();
	return true;
}

// Only controls that report to the editor itself: those inside a sub-controller's view belong to
// that controller.
void VST3Editor::bindControls ()
{
	std::vector<CControl*> controls;
	frame->getChildViewsOfType<CControl> (controls, true);
	for (auto control : controls)
	{
		// Controls with a negative tag, or reporting to another listener, are left unbound.
		if (control->getListener () != static_cast<IControlListener*> (this) || control->getTag () < 0)
			continue;
		if (delegate && delegate->isPrivateParameter (static_cast<Vst::ParamID> (control->getTag ())))
			continue;
		binding->bind (control);
	}
}

void VST3Editor::destroyFrame ()
{
	if (!frame)
		return;
	// An active mouse gesture is cancelled before the controls are unbound.
	if (frame->isMouseGestureActive ())
		frame->mouseCancel ();
	binding->unbindAll ();
	frame->unregisterMouseObserver (this);
	// The window is detached from the frame before it is destroyed, and only then is the frame
	// closed.
	frame->setPlatformWindow (nullptr);
	window.reset ();
	frame->close ();
	frame = nullptr;
}

void VST3Editor::closeEventLoop ()
{
	if (!eventLoop)
		return;
	uninstallEditorLoop (eventLoop.get ());
	eventLoop.reset ();
}

void VST3Editor::leaveOpenEditors ()
{
	// Also for an editor that never opened: its description's bitmaps made the WIC factory.
	const int stillOpen = countedOpen ? --openEditors : openEditors.load ();
	// Cleared so that a destructor running after removed does not decrement the count a second
	// time.
	countedOpen = false;
	if (stillOpen == 0)
		EditorPlatform::releaseEditorGraphics ();
}

tresult PLUGIN_API VST3Editor::isPlatformTypeSupported (FIDString type)
{
	return type && std::strcmp (type, EditorPlatform::windowType ()) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::attached (void* parent, FIDString type)
{
	// A second attach while a frame exists is refused, as is any attach with an unusable
	// description.
	if (isPlatformTypeSupported (type) != kResultTrue || !parent || frame || !usable)
		return kResultFalse;

	// The event loop comes first because the frame's timers run on it.
	eventLoop = EditorPlatform::createEventLoop (plugFrame, &error);
	if (!eventLoop)
		return kResultFalse;
	installEditorLoop (eventLoop.get ());

	if (!createFrame ())
	{
		// Each failure path undoes only what has succeeded so far, in reverse order.
		closeEventLoop ();
		leaveOpenEditors ();
		return kResultFalse;
	}
	std::string windowError;
	window = EditorPlatform::createWindow (parent, static_cast<int> (templateSize.x), static_cast<int> (templateSize.y),
	                                       scaleFactor, *frame, *eventLoop, &windowError);
	if (!window)
	{
		error = "cannot open the editor window: " + windowError;
		destroyFrame ();
		closeEventLoop ();
		leaveOpenEditors ();
		return kResultFalse;
	}
	countedOpen = true;
	// Counted only once the window exists; countedOpen tells leaveOpenEditors to decrement.
	++openEditors;
	frame->setPlatformWindow (window.get ());
	EditorView::attached (parent, type);
	// The window's own DPI, where it differs from the display's that the size was first given for,
	// resizes the editor and the host's window (unless the host has set a scale).
	window->setPlatformScaleListener ([this] (double scale) { followPlatformScale (scale); });
	followPlatformScale (window->platformScale ());
	if (delegate)
		delegate->didOpen (this);
	return kResultOk;
}

tresult PLUGIN_API VST3Editor::removed ()
{
	if (!frame)
		return kResultFalse;
	if (delegate)
		delegate->willClose (this);
	destroyFrame ();
	closeEventLoop ();
	leaveOpenEditors ();
	return EditorView::removed ();
}

tresult PLUGIN_API VST3Editor::getSize (ViewRect* size)
{
	if (!size)
		return kInvalidArgument;
	*size = rect;
	return kResultTrue;
}

tresult PLUGIN_API VST3Editor::onSize (ViewRect* newSize)
{
	// The editor has one size; the host is told so by canResize and checkSizeConstraint.
	return newSize ? kResultTrue : kInvalidArgument;
}

tresult PLUGIN_API VST3Editor::checkSizeConstraint (ViewRect* size)
{
	if (!size)
		return kInvalidArgument;
	*size = rect;
	return kResultTrue;
}

tresult PLUGIN_API VST3Editor::onKeyDown (char16 key, int16 keyCode, int16 modifiers)
{
	VstKeyCode code = toolkitKey (key, keyCode, modifiers);
	// keyDown reports 1 when a view handled the key.
	return frame && frame->keyDown (code) == 1 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::onKeyUp (char16 key, int16 keyCode, int16 modifiers)
{
	VstKeyCode code = toolkitKey (key, keyCode, modifiers);
	return frame && frame->keyUp (code) == 1 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::setContentScaleFactor (ScaleFactor factor)
{
	// Up to 16: an editor of the largest description size stays within int32 pixels.
	if (!(factor > 0.f && factor <= 16.f))
		return kInvalidArgument;
	// Once the host has set a scale, changes of the platform scale are ignored.
	hostSetScale = true;
	applyScale (factor);
	return kResultTrue;
}

void VST3Editor::followPlatformScale (double scale)
{
	if (!hostSetScale && scale > 0.)
		applyScale (scale);
}

void VST3Editor::applyScale (double scale)
{
	// An equal scale returns early, so no resize request is sent for it.
	if (scaleFactor == scale)
		return;
	scaleFactor = scale;
	// Without a usable description, rect keeps its value.
	if (usable)
		rect = scaledRect ();
	if (window)
	{
		window->setContentScale (scaleFactor);
		if (plugFrame)
		{
			ViewRect newSize = rect;
			// Asks the host to resize its window to the new scaled size.
			plugFrame->resizeView (this, &newSize);
		}
	}
}

tresult PLUGIN_API VST3Editor::findParameter (int32 xPos, int32 yPos, Vst::ParamID& resultTag)
{
	// Host coordinates are scaled pixels: x = 300 at scale 1.5 becomes 200 in template units.
	return parameterAt (CPoint (xPos / scaleFactor, yPos / scaleFactor), resultTag) ? kResultTrue : kResultFalse;
}

bool VST3Editor::parameterAt (const CPoint& where, Vst::ParamID& paramID)
{
	if (!frame)
		return false;
	// The delegate is asked first and can claim any point.
	if (delegate && delegate->findParameter (where, paramID, this))
		return true;
	auto control = dynamic_cast<CControl*> (frame->getViewAt (where, true));
	if (!control || !binding->isBound (control))
		return false;
	paramID = static_cast<Vst::ParamID> (control->getTag ());
	return true;
}

void VST3Editor::valueChanged (CControl* control)
{
	binding->valueChanged (control);
}

void VST3Editor::controlBeginEdit (CControl* control)
{
	binding->beginEdit (control);
}

void VST3Editor::controlEndEdit (CControl* control)
{
	binding->endEdit (control);
}

CView* VST3Editor::createView (const UIAttributes& attributes, const IUIDescription* uiDescription)
{
	const std::string* name = attributes.getAttributeValue ("custom-view-name");
	if (!delegate || !name)
		return nullptr;
	return delegate->createCustomView (name->c_str (), attributes, uiDescription, this);
}

CView* VST3Editor::verifyView (CView* view, const UIAttributes& attributes, const IUIDescription* uiDescription)
{
	return delegate ? delegate->verifyView (view, attributes, uiDescription, this) : view;
}

IController* VST3Editor::createSubController (UTF8StringPtr name, const IUIDescription* uiDescription)
{
	return delegate ? delegate->createSubController (name, uiDescription, this) : nullptr;
}

// A right-click never starts a gesture: it shows the host's menu for the parameter under the
// pointer (a generic one elsewhere), or nothing when the host has none.
CMouseEventResult VST3Editor::onMouseDown (CFrame* pressedFrame, const CPoint& where, const CButtonState& buttons)
{
	if (!buttons.isRightButton ())
		return kMouseEventNotHandled;
	Vst::ParamID paramID = 0;
	const bool onParameter = parameterAt (where, paramID);
	// The delegate's menu is adopted with its reference (false); with no delegate, only the host's
	// entries are shown.
	SharedPointer<COptionMenu> entries (delegate ? delegate->createContextMenu (where, this) : nullptr, false);
	popupHostContextMenu (controller ? controller->getComponentHandler () : nullptr, this,
	                      onParameter ? &paramID : nullptr, entries,
	                      static_cast<int32> (std::lround (where.x * scaleFactor)),
	                      static_cast<int32> (std::lround (where.y * scaleFactor)));
	// Reported as handled even when nothing is shown, so a right-click never reaches the controls.
	return kMouseEventHandled;
}

} // namespace VSTGUI
