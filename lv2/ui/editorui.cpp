/*
 * Builds one LV2 UI instance around the plug-in's controller and editor, and releases it again.
 * start reads the host's features and options, then creates the adapters. Only after that are the
 * controller and the editor created, and the editor is attached to the host's parent window if one
 * was given. show and hide attach and detach a top-level window when there was no parent.
 * portEvent and idle carry the host's calls on to the controller, the sound and settings ports and
 * the run loop. The destructor takes everything down with the editor first.
 */
#include "editorui.h"

#include "lv2/common/qxlv2ports.h"
#include "source/plugcontroller.h"
#include "source/plugmessages.h"

#include "vst3/vst3editor.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace QXLV2 {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Scans the null-terminated feature array and returns the data of the first feature with this URI;
// a null array or an absent feature gives null.
const void* featureData (const LV2_Feature* const* features, const char* uri)
{
	for (; features && *features; ++features)
		if ((*features)->URI && std::strcmp ((*features)->URI, uri) == 0)
			return (*features)->data;
	return nullptr;
}

} // namespace

std::unique_ptr<EditorUI> EditorUI::open (const char* bundlePath, LV2UI_Write_Function write,
                                          LV2UI_Controller controller, const LV2_Feature* const* features,
                                          std::string& error)
{
	// When start fails, the partly built UI is destroyed here, and the destructor checks each
	// member before using it.
	std::unique_ptr<EditorUI> ui (new EditorUI);
	if (!ui->start (bundlePath ? bundlePath : "", write, controller, features, error))
		return nullptr;
	return ui;
}

bool EditorUI::start (const std::string& bundlePath, LV2UI_Write_Function write, LV2UI_Controller hostController,
                      const LV2_Feature* const* features, std::string& error)
{
	const void* parent = featureData (features, LV2_UI__parent);
	const auto* map = static_cast<const LV2_URID_Map*> (featureData (features, LV2_URID__map));
	// The options are read before the controller exists, so that the rate they give can be told to
	// it right after initialize.
	readOptions (features, map);

	runLoop = owned (new IdleRunLoop);
	frame =
	    owned (new EditorFrame (runLoop, static_cast<const LV2UI_Resize*> (featureData (features, LV2_UI__resize))));
	portWriter = owned (new PortWriter (write, hostController,
	                                    static_cast<const LV2UI_Touch*> (featureData (features, LV2_UI__touch))));
	soundPort = owned (new SoundPort (write, hostController, map));
	settingsPort = owned (new SettingsPort (write, hostController, map));
	hostApplication = std::make_unique<HostApplication> ();

	controller = owned (new PlugController);
	controller->initialize (static_cast<IHostApplication*> (hostApplication.get ()));
	controller->setComponentHandler (portWriter);
	// The sound port is joined both ways: the controller sends its requests through it, and it
	// hands the plug-in's answers back to the controller.
	controller->connect (soundPort);
	soundPort->setReceiver (controller);
	// A rate of 0 means the host gave none, and the controller is told nothing.
	if (hostSampleRate > 0.)
		tellSampleRate (hostSampleRate);

	// The description lies in the bundle beside this module.
	std::string description = bundlePath;
	// A path of "/a/b" becomes "/a/b/plug.uidesc"; an empty path leaves the bare file name.
	if (!description.empty () && description.back () != '/')
		description += '/';
	description += "plug.uidesc";
	editor = owned (controller->createEditor (description.c_str ()));
	if (!editor || !editor->isUsable ())
	{
		error = editor ? editor->getError () : "no editor";
		return false;
	}
	// The plug-in's settings, once they come, set the controller's and so the editor's.
	settingsPort->start (controller);
	// The scale is set before the editor is attached, only when the host gave one within range.
	if (hostScale > 0.)
		editor->setContentScaleFactor (static_cast<IPlugViewContentScaleSupport::ScaleFactor> (hostScale));
	editor->setFrame (frame);
	// Without a parent the host shows the UI later (show).
	if (!parent)
		return true;
	// The parent's window ID is passed as the X11 embed window handle.
	if (editor->attached (const_cast<void*> (parent), kPlatformTypeX11EmbedWindowID) != kResultOk)
	{
		error = editor->getError ();
		return false;
	}
	attached = true;
	settingsPort->follow ();
	ViewRect size;
	editor->getSize (&size);
	// The host learns the editor's starting size at once, since the UI does not resize itself.
	frame->tellHostSize (size.getWidth (), size.getHeight ());
	return true;
}

int EditorUI::show ()
{
	// With a parent, or when already shown, there is nothing to open.
	if (attached)
		return 0;
	// A child of the screen's root window is a top-level window, which the window manager frames.
	xcb_connection_t* connection = xcb_connect (nullptr, nullptr);
	xcb_window_t root = 0;
	// xcb_connect returns a connection object even when it fails, so the error check decides; root
	// stays 0 on failure and the call returns 1.
	if (!xcb_connection_has_error (connection))
		root = xcb_setup_roots_iterator (xcb_get_setup (connection)).data->root;
	if (!root || editor->attached (reinterpret_cast<void*> (static_cast<uintptr_t> (root)),
	                               kPlatformTypeX11EmbedWindowID) != kResultOk)
	{
		xcb_disconnect (connection);
		return 1;
	}
	attached = true;
	settingsPort->follow ();
	// Its title, in Latin-1 and in UTF-8 for window managers that read the newer property.
	const xcb_window_t window = editor->getNativeWindow ();
	// The lengths leave out the terminating NUL, hence sizeof minus one.
	constexpr char kTitle[] = "qx Morvane";
	const char kUtf8Name[] = "_NET_WM_NAME";
	const char kUtf8String[] = "UTF8_STRING";
	// An atom that cannot be interned gives XCB_ATOM_NONE; xcb allocates the reply, so it is freed
	// with free.
	auto atom = [connection] (const char* name, size_t length) {
		xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply (
		    connection, xcb_intern_atom (connection, 0, static_cast<uint16_t> (length), name), nullptr);
		const xcb_atom_t result = reply ? reply->atom : static_cast<xcb_atom_t> (XCB_ATOM_NONE);
		std::free (reply);
		return result;
	};
	xcb_change_property (connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
	                     sizeof kTitle - 1, kTitle);
	const xcb_atom_t utf8Name = atom (kUtf8Name, sizeof kUtf8Name - 1);
	const xcb_atom_t utf8String = atom (kUtf8String, sizeof kUtf8String - 1);
	if (utf8Name != XCB_ATOM_NONE && utf8String != XCB_ATOM_NONE)
		xcb_change_property (connection, XCB_PROP_MODE_REPLACE, window, utf8Name, utf8String, 8, sizeof kTitle - 1,
		                     kTitle);
	// The flush sends the property changes before this connection, used only to set them, is
	// closed.
	xcb_flush (connection);
	xcb_disconnect (connection);
	return 0;
}

int EditorUI::hide ()
{
	// It can be called while hidden: removed is called only when attached, so a second hide does
	// nothing more.
	settingsPort->unfollow ();
	if (attached)
		editor->removed ();
	attached = false;
	return 0;
}

void EditorUI::readOptions (const LV2_Feature* const* features, const LV2_URID_Map* map)
{
	const auto* options = static_cast<const LV2_Options_Option*> (featureData (features, LV2_OPTIONS__options));
	if (!options || !map || !map->map)
		return;
	const LV2_URID sampleRateKey = map->map (map->handle, LV2_PARAMETERS__sampleRate);
	const LV2_URID scaleKey = map->map (map->handle, LV2_UI__scaleFactor);
	const LV2_URID floatType = map->map (map->handle, LV2_ATOM__Float);
	const LV2_URID doubleType = map->map (map->handle, LV2_ATOM__Double);
	const LV2_URID intType = map->map (map->handle, LV2_ATOM__Int);
	// The options array ends with an entry whose key and value are both zero.
	for (const LV2_Options_Option* option = options; option->key || option->value; ++option)
	{
		// Only instance options with a value count.
		if (option->context != LV2_OPTIONS_INSTANCE || !option->value)
			continue;
		double value = 0.;
		// The value must have a numeric type of exactly its size: an Int of 48000 gives 48000.0,
		// and any other type is skipped.
		if (option->type == floatType && option->size == sizeof (float))
			value = *static_cast<const float*> (option->value);
		else if (option->type == doubleType && option->size == sizeof (double))
			value = *static_cast<const double*> (option->value);
		else if (option->type == intType && option->size == sizeof (int32_t))
			value = *static_cast<const int32_t*> (option->value);
		else
			continue;
		// Values out of range are ignored: a scale of 0 or 20 leaves hostScale at 0.
		if (option->key == sampleRateKey && value >= 1. && value <= Messages::kSoundMaxSampleRate)
			hostSampleRate = value;
		else if (option->key == scaleKey && value > 0. && value <= 16.)
			hostScale = value;
	}
}

void EditorUI::tellSampleRate (double rate)
{
	// The rate reaches the controller as the same message the processor sends it.
	IPtr<IMessage> message = owned (new HostMessage);
	message->setMessageID (Messages::kSampleRateID);
	message->getAttributes ()->setFloat (Messages::kSampleRateAttribute, rate);
	controller->notify (message);
}

EditorUI::~EditorUI ()
{
	// The settings port stops first. The editor is detached and loses its frame before the sound
	// port is disconnected and the controller that created it is terminated.
	if (settingsPort)
		settingsPort->stop ();
	if (editor)
	{
		if (attached)
			editor->removed ();
		editor->setFrame (nullptr);
		editor = nullptr;
	}
	if (controller)
	{
		controller->disconnect (soundPort);
		controller->setComponentHandler (nullptr);
		controller->terminate ();
		controller = nullptr;
	}
}

LV2UI_Widget EditorUI::widget () const
{
	// Without an editor the widget is a window ID of 0, that is, null.
	return reinterpret_cast<LV2UI_Widget> (static_cast<uintptr_t> (editor ? editor->getNativeWindow () : 0));
}

void EditorUI::portEvent (uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
{
	if (port == kSoundData)
	{
		// The plug-in's answers carry the rate it runs at, which wins over the host's options: the
		// response is drawn for the rate the sound gets.
		if (soundPort->receive (format, bufferSize, buffer))
		{
			// The controller is told only when the rate differs: options of 44100 and answers at
			// 48000 tell it once, and later answers tell it nothing.
			if (soundPort->getAnswerSampleRate () != controller->getProcessorSampleRate ())
				tellSampleRate (soundPort->getAnswerSampleRate ());
		}
		else
			settingsPort->receive (format, bufferSize, buffer);
		return;
	}
	// A control port takes exactly one float, in format 0.
	if (!isControlPort (port) || format != 0 || bufferSize != sizeof (float) || !buffer)
		return;
	float plain = 0.f;
	std::memcpy (&plain, buffer, sizeof plain);
	ParamValue normalised = 0.;
	// A NaN or a port with no parameter leaves the parameter unchanged.
	if (PortWriter::normalisedValue (paramIdOfPort (port), plain, normalised))
		controller->setParamNormalized (paramIdOfPort (port), normalised);
}

int EditorUI::idle ()
{
	runLoop->serve ();
	// It returns 1 only when the editor is attached and its window has gone.
	return attached && editor->isWindowClosed () ? 1 : 0;
}

int EditorUI::hostResized (int width, int height)
{
	// A size of zero or less is refused with 1, and the view keeps its size.
	if (width <= 0 || height <= 0)
		return 1;
	ViewRect size (0, 0, width, height);
	return editor->onSize (&size) == kResultTrue ? 0 : 1;
}

} // namespace QXLV2
