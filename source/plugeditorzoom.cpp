/*
 * Keeps each open editor's zoom matched to the zoomPercent in the controller's editor settings.
 * editorOpened and editorClosing maintain openEditors, and the watcher is subscribed to the
 * controller exactly while that list is non-empty. On kEditorSettingsChanged the watcher calls
 * follow for each still-open editor, and zoomShown writes an editor's shown zoom back as a whole
 * percent.
 */
#include "source/plugeditorzoom.h"

#include "source/plugcontroller.h"

#include "vst3/vst3editor.h"

#include <algorithm>
#include <cmath>

namespace Steinberg {
namespace Vst {

PlugEditorZoom::PlugEditorZoom (PlugController& c) : controller (c), watcher (owned (new Watcher (*this)))
{}

PlugEditorZoom::~PlugEditorZoom ()
{
	// The watcher is a dependent only while some editor is open, so it is removed only in that
	// case.
	if (!openEditors.empty ())
		controller.removeDependent (watcher);
}

uint16_t PlugEditorZoom::percentOf (double zoom)
{
	// Example: zoom 1.254 gives round(125.4) = 125, which is then clamped to [kMinZoomPercent,
	// kMaxZoomPercent].
	const double percent = std::clamp (std::round (zoom * 100.), double (PlugEditorSettings::kMinZoomPercent),
	                                   double (PlugEditorSettings::kMaxZoomPercent));
	return static_cast<uint16_t> (percent);
}

void PLUGIN_API PlugEditorZoom::Watcher::update (FUnknown*, int32 message)
{
	if (message != PlugController::kEditorSettingsChanged)
		return;
	// An editor may close while another follows (its host's resizeView runs the host's code).
	const std::vector<VSTGUI::VST3Editor*> editors = owner.openEditors;
	// Each editor from the copy is looked up in the live list again, so one closed during an
	// earlier follow is skipped.
	for (VSTGUI::VST3Editor* editor : editors)
		if (std::find (owner.openEditors.begin (), owner.openEditors.end (), editor) != owner.openEditors.end ())
			owner.follow (*editor);
}

void PlugEditorZoom::follow (VSTGUI::VST3Editor& editor) const
{
	// A zoom between whole percents (the host's own size) already shows the setting.
	const uint16_t wanted = controller.getEditorSettings ().zoomPercent;
	// Example: a shown factor of 1.2504 gives 125, so with wanted 125 the editor keeps its size.
	if (percentOf (editor.getZoomFactor ()) != wanted)
		editor.setZoomFactor (wanted / 100.);
}

void PlugEditorZoom::editorCreated (VSTGUI::VST3Editor& editor)
{
	editor.setZoomFactor (controller.getEditorSettings ().zoomPercent / 100.);
}

void PlugEditorZoom::editorOpened (VSTGUI::VST3Editor& editor)
{
	// A repeated open is ignored, so the editor is never listed twice.
	if (std::find (openEditors.begin (), openEditors.end (), &editor) != openEditors.end ())
		return;
	// Dependents hear changes only while an editor exists (it brings the update handler).
	if (openEditors.empty ())
		controller.addDependent (watcher);
	// The editor is listed before follow, so a settings change that arrives meanwhile reaches it
	// too.
	openEditors.push_back (&editor);
	follow (editor);
}

void PlugEditorZoom::editorClosing (VSTGUI::VST3Editor& editor)
{
	auto it = std::find (openEditors.begin (), openEditors.end (), &editor);
	if (it == openEditors.end ())
		return;
	openEditors.erase (it);
	if (openEditors.empty ())
		controller.removeDependent (watcher);
}

void PlugEditorZoom::zoomShown (double zoom)
{
	PlugEditorSettings settings = controller.getEditorSettings ();
	settings.zoomPercent = percentOf (zoom);
	controller.setEditorSettings (settings);
}

} // namespace Vst
} // namespace Steinberg
