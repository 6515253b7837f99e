// One instance of the LV2 UI: the plug-in's own controller and editor (the same as in a VST 3
// host), opened as a child of the host's window (ui:parent), or as a window of its own when the
// host shows it (ui:showInterface) without giving a parent, and joined to the host by adapters:
// the editor's edits become port writes (PortWriter), the host's port events set the controller's
// parameters, the editor's window and timers run from the host's idle calls (IdleRunLoop), its size
// goes to the host through ui:resize (EditorFrame), and the analyser's sound travels over the atom
// ports (SoundPort), as do the editor's own settings, which the plug-in keeps with its state
// (SettingsPort). The response is drawn for the sample rate in the host's options
// (param:sampleRate), or the rate the plug-in's sound answers carry once they come, handed to the
// controller as the processor would hand it its rate.
#pragma once

#include "editorframe.h"
#include "idlerunloop.h"
#include "portwriter.h"
#include "settingsport.h"
#include "soundport.h"

#include "pluginterfaces/base/smartpointer.h"

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <memory>
#include <string>

namespace Steinberg {
namespace Vst {
class PlugController;
class HostApplication;
} // namespace Vst
} // namespace Steinberg

namespace VSTGUI {
class VST3Editor;
}

namespace QXLV2 {

class EditorUI
{
public:
	// Null, with the reason in error, when the UI cannot open (no usable description in the
	// bundle, no window in the host's parent window).
	static std::unique_ptr<EditorUI> open (const char* bundlePath, LV2UI_Write_Function write,
	                                       LV2UI_Controller controller, const LV2_Feature* const* features,
	                                       std::string& error);
	~EditorUI ();

	// The editor's X11 window (a child of the host's parent window); null without a parent.
	LV2UI_Widget widget () const;

	// ui:showInterface: without a parent window the editor opens as a top-level window of its own,
	// titled with the plug-in's name, and hide closes it. 0 when done.
	int show ();
	int hide ();

	// A port's value from the host: a control port's plain value sets its parameter (and what the
	// editor shows) without being written back; an atom on `sound_data` goes to the analyser, or
	// is the plug-in's block of the editor's settings.
	void portEvent (uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);

	// ui:idleInterface: serves the editor's window and timers; 0 while the UI is open (or hidden),
	// 1 once its window went without the host closing it: with the host's window, or closed by the
	// user through the window manager when it is a window of its own.
	int idle ();

	// ui:resize offered to the host: the view hears the size the host gave its window and takes
	// the zoom that fits it, in proportion. The UI says ui:noUserResize: the editor's own zoom
	// choice sets its size, which it asks of the host through the host's ui:resize.
	int hostResized (int width, int height);

	// The sample rate the response is drawn for (the host's options), 0 when the host gave none.
	double sampleRate () const { return hostSampleRate; }

private:
	EditorUI () = default;
	bool start (const std::string& bundlePath, LV2UI_Write_Function write, LV2UI_Controller controller,
	            const LV2_Feature* const* features, std::string& error);
	void readOptions (const LV2_Feature* const* features, const LV2_URID_Map* map);
	void tellSampleRate (double rate);

	Steinberg::IPtr<IdleRunLoop> runLoop;
	Steinberg::IPtr<EditorFrame> frame;
	Steinberg::IPtr<PortWriter> portWriter;
	Steinberg::IPtr<SoundPort> soundPort;
	Steinberg::IPtr<SettingsPort> settingsPort;
	// The SDK's host application counts no references: it lives as long as this UI.
	std::unique_ptr<Steinberg::Vst::HostApplication> hostApplication;
	Steinberg::IPtr<Steinberg::Vst::PlugController> controller;
	Steinberg::IPtr<VSTGUI::VST3Editor> editor;
	double hostSampleRate {0.};
	double hostScale {0.};
	bool attached {false};
};

} // namespace QXLV2
