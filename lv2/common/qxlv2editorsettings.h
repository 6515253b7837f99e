// The editor's own settings (the controller's state block, source/plugeditorsettings.h) kept by the
// plug-in instance, so that they outlive the UI and are saved with the host's project.
//
// The UI writes into `sound_request` (port 37), as an atom:eventTransfer:
//     atom:Object, otype kEditorSettingsUri, property kEditorSettingsKeyUri: atom:Chunk, the block
// whenever its controller's settings change; the plug-in keeps the last one whose bytes are one
// whole block (its header's length matches) of at most kMaxEditorSettingsBytes, and ignores others.
// On opening the UI writes
//     atom:Object, otype kEditorSettingsRequestUri, no properties
// and the plug-in answers in `sound_data` (port 38), in the run that finds the request, with the
// kEditorSettingsUri object above holding the block it keeps (no answer while it keeps none).
// The plug-in saves the block with the LV2 state interface under kEditorSettingsKeyUri (atom:Chunk,
// POD and portable); a restored state without it leaves the plug-in keeping no block. When a message
// changes the block it keeps, it writes an atom:Object of otype state:StateChanged into `sound_data`
// (the run's last event), so that the host knows its project changed.
#pragma once

#include <lv2/urid/urid.h>

#include <cstdint>

namespace QXLV2 {

constexpr const char* kEditorSettingsUri = "https://www.tessaly.com/plugins/qx-morvane#EditorSettings";
constexpr const char* kEditorSettingsRequestUri = "https://www.tessaly.com/plugins/qx-morvane#EditorSettingsRequest";
constexpr const char* kEditorSettingsKeyUri = "https://www.tessaly.com/plugins/qx-morvane#editorSettings";

// The largest block kept: today's is 274 bytes; later versions only append fields.
constexpr uint32_t kMaxEditorSettingsBytes = 1024;

struct EditorSettingsUrids
{
	LV2_URID message {0}, request {0}, key {0};

	void map (const LV2_URID_Map& host)
	{
		message = host.map (host.handle, kEditorSettingsUri);
		request = host.map (host.handle, kEditorSettingsRequestUri);
		key = host.map (host.handle, kEditorSettingsKeyUri);
	}
};

} // namespace QXLV2
