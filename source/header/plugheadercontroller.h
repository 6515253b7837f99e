// The header's sub-controller ("HeaderController"): the preset control, the A/B comparison and the
// zoom choice, none of them parameters.
//
// Presets: [<] steps to the previous usable preset, [>] to the next, the name button opens the
// list of presets (the user's first, unusable files listed dimmed with the reason and never
// applied) in a popup over the editor, SAVE opens the save dialog. A loaded preset sets the level
// and the bands as one recorded edit per parameter that changes; the bypass stays as it is. The
// name button shows the preset the sound is (marked " *" once edited since it was loaded).
//
// A/B: the segment button switches slots, the copy button copies the active slot into the other
// (plugabcompare.h). Zoom: the zoom button opens the list of zoom levels; choosing one sets the
// editor settings' zoomPercent, which the editor follows.
#pragma once

#include "source/header/plugheaderlook.h"
#include "source/header/plugpresetlibrary.h"
#include "source/plugcontrollerwatch.h"

#include "base/source/fobject.h"
#include "lib/controls/cbuttons.h"
#include "lib/controls/csegmentbutton.h"
#include "lib/iviewlistener.h"
#include "uidescription/icontroller.h"

#include <array>
#include <string>
#include <vector>

namespace VSTGUI {
class CListView;
class CPopupLayer;
} // namespace VSTGUI

namespace Steinberg {
namespace Vst {

class PlugController;
class PlugSaveDialog;

class PlugHeaderController : public VSTGUI::IController, public VSTGUI::ViewListenerAdapter
{
public:
	// The control tags of the header's buttons (no parameter has them).
	static constexpr int32_t kPreviousPresetTag = 1010;
	static constexpr int32_t kPresetListTag = 1011;
	static constexpr int32_t kNextPresetTag = 1012;
	static constexpr int32_t kSavePresetTag = 1013;
	static constexpr int32_t kSlotTag = 1020;
	static constexpr int32_t kCopySlotTag = 1021;
	static constexpr int32_t kZoomTag = 1030;
	static constexpr std::array<uint16_t, 6> kZoomChoices = {50, 75, 100, 125, 150, 200};
	// Shown on the name button when the sound is no preset.
	static constexpr const char* kNoPresetTitle = "PRESETS";

	explicit PlugHeaderController (PlugController* controller);
	~PlugHeaderController () noexcept override;
	PlugHeaderController (const PlugHeaderController&) = delete;
	PlugHeaderController& operator= (const PlugHeaderController&) = delete;

	//--- IController
	VSTGUI::CView* verifyView (VSTGUI::CView* view, const VSTGUI::UIAttributes& attributes,
	                           const VSTGUI::IUIDescription* description) override;
	void valueChanged (VSTGUI::CControl* control) override;
	//--- IViewListener
	void viewWillDelete (VSTGUI::CView* view) override;

	const PlugPresetLibrary& getLibrary () const { return library; }
	// Loads a usable preset as edits; false (nothing changes) for an unusable one or a wrong index.
	bool loadPreset (int index);
	// Steps to the next (1) or previous (-1) usable preset and loads it.
	bool stepPreset (int direction);
	// The preset the sound is now, -1 when none.
	int getCurrentPreset () const;
	std::string getPresetTitle () const;

	// The popups (over the frame of the header's views); null when they are not open.
	void openPresetList ();
	void openZoomList ();
	void openSaveDialog ();
	VSTGUI::CListView* getOpenList () const { return openList; }
	PlugSaveDialog* getSaveDialog () const { return saveDialog; }
	// What the save dialog asks for: checks the name, asks before replacing, writes, closes.
	void savePreset (const std::string& name, bool replace);

	void chooseZoom (uint16_t percent);

private:
	class Watcher : public FObject
	{
	public:
		explicit Watcher (PlugHeaderController& header) : owner (header) {}
		void PLUGIN_API update (FUnknown* changedUnknown, int32 message) SMTG_OVERRIDE;

	private:
		PlugHeaderController& owner;
	};

	void watch (bool on);
	void showPresetTitle ();
	void showEditorSettings ();
	VSTGUI::CFrame* frame () const;
	VSTGUI::CListView* makeList (const VSTGUI::CRect& below, VSTGUI::CCoord width, int rows) const;
	void closePopup ();
	// The preset last loaded or saved in the header, "" for none (the controller keeps it while the
	// editor is closed).
	std::string loadedPath () const;
	template <class T>
	void take (T*& slot, T* view);

	PlugController* controller;
	IPtr<Watcher> watcher;
	PlugControllerWatch watched;
	PlugPresetLibrary library;
	PlugHeaderLook look;
	bool lookTaken {false};
	VSTGUI::COnOffButton* previousButton {nullptr};
	VSTGUI::COnOffButton* listButton {nullptr};
	VSTGUI::COnOffButton* nextButton {nullptr};
	VSTGUI::COnOffButton* saveButton {nullptr};
	VSTGUI::CSegmentButton* slotButton {nullptr};
	VSTGUI::COnOffButton* copyButton {nullptr};
	VSTGUI::COnOffButton* zoomButton {nullptr};
	VSTGUI::CPopupLayer* popup {nullptr};
	VSTGUI::CListView* openList {nullptr};
	PlugSaveDialog* saveDialog {nullptr};
};

} // namespace Vst
} // namespace Steinberg
