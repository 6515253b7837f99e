// Keeps the open editors' zoom and the editor settings' zoomPercent together: an editor opens at
// the saved zoom, follows a new zoomPercent (the header's zoom choice, a project's state set while
// it is open) by asking its host for the size, and the zoom it shows after the host set a size
// goes back into the settings as a whole percent, so that the controller's state keeps it.
#pragma once

#include "base/source/fobject.h"

#include <cstdint>
#include <vector>

namespace VSTGUI {
class VST3Editor;
}

namespace Steinberg {
namespace Vst {

class PlugController;

class PlugEditorZoom
{
public:
	explicit PlugEditorZoom (PlugController& controller);
	~PlugEditorZoom ();
	PlugEditorZoom (const PlugEditorZoom&) = delete;
	PlugEditorZoom& operator= (const PlugEditorZoom&) = delete;

	// A new editor, before the host asks its size: it takes the saved zoom.
	void editorCreated (VSTGUI::VST3Editor& editor);
	// While an editor is open it follows the settings (and takes them on when it opens: they may
	// have changed since it was made).
	void editorOpened (VSTGUI::VST3Editor& editor);
	void editorClosing (VSTGUI::VST3Editor& editor);
	// The zoom an editor shows now, kept in the settings.
	void zoomShown (double zoom);

	// The settings' zoom for an editor's zoom factor: the nearest whole percent in range.
	static uint16_t percentOf (double zoom);

private:
	class Watcher : public FObject
	{
	public:
		explicit Watcher (PlugEditorZoom& o) : owner (o) {}
		void PLUGIN_API update (FUnknown* changedUnknown, int32 message) override;

	private:
		PlugEditorZoom& owner;
	};

	void follow (VSTGUI::VST3Editor& editor) const;

	PlugController& controller;
	IPtr<Watcher> watcher;
	std::vector<VSTGUI::VST3Editor*> openEditors;
};

} // namespace Vst
} // namespace Steinberg
