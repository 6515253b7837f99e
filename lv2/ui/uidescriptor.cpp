// The LV2 UI's entry point: lv2ui_descriptor with the one UI of the plug-in (ui:X11UI), its
// ui:idleInterface, ui:showInterface and ui:resize.
#include "editorui.h"

#include "lv2/common/qxlv2ports.h"

#include <cstdio>
#include <cstring>

namespace {

using QXLV2::EditorUI;

LV2UI_Handle instantiate (const LV2UI_Descriptor*, const char* pluginUri, const char* bundlePath,
                          LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                          const LV2_Feature* const* features)
{
	if (!pluginUri || std::strcmp (pluginUri, QXLV2::kPluginUri) != 0 || !widget)
		return nullptr;
	std::string error;
	std::unique_ptr<EditorUI> ui = EditorUI::open (bundlePath, write, controller, features, error);
	if (!ui)
	{
		std::fprintf (stderr, "qx Morvane: the editor cannot open: %s\n", error.c_str ());
		return nullptr;
	}
	*widget = ui->widget ();
	return ui.release ();
}

void cleanup (LV2UI_Handle handle)
{
	delete static_cast<EditorUI*> (handle);
}

void portEvent (LV2UI_Handle handle, uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
{
	static_cast<EditorUI*> (handle)->portEvent (port, bufferSize, format, buffer);
}

int idle (LV2UI_Handle handle)
{
	return static_cast<EditorUI*> (handle)->idle ();
}

int hostResized (LV2UI_Feature_Handle handle, int width, int height)
{
	return static_cast<EditorUI*> (handle)->hostResized (width, height);
}

int show (LV2UI_Handle handle)
{
	return static_cast<EditorUI*> (handle)->show ();
}

int hide (LV2UI_Handle handle)
{
	return static_cast<EditorUI*> (handle)->hide ();
}

const LV2UI_Idle_Interface idleInterface {idle};
const LV2UI_Show_Interface showInterface {show, hide};
const LV2UI_Resize resizeInterface {nullptr, hostResized};

const void* extensionData (const char* uri)
{
	if (!uri)
		return nullptr;
	if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
		return &idleInterface;
	if (std::strcmp (uri, LV2_UI__resize) == 0)
		return &resizeInterface;
	if (std::strcmp (uri, LV2_UI__showInterface) == 0)
		return &showInterface;
	return nullptr;
}

const LV2UI_Descriptor descriptor {QXLV2::kUiUri, instantiate, cleanup, portEvent, extensionData};

} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
	return index == 0 ? &descriptor : nullptr;
}
