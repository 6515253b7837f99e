#include "source/header/plugheadercontroller.h"

#include "source/header/plugabcompare.h"
#include "source/header/plugpresetname.h"
#include "source/header/plugsavedialog.h"
#include "source/header/plugsoundedits.h"
#include "source/plugcatalogue.h"
#include "source/plugcontroller.h"

#include "lib/cframe.h"
#include "lib/controls/clistview.h"
#include "lib/controls/cpopuplayer.h"

#include <algorithm>

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {

constexpr CCoord kRowHeight = 20.;
constexpr int kMostRowsShown = 20;
constexpr CCoord kPresetListWidth = 320.;
const CColor kDimmed {0, 0, 0, 110};

CRect frameRectOf (const CView& view)
{
	CRect r = view.getViewSize ();
	CPoint topLeft (r.left, r.top);
	view.localToFrame (topLeft);
	return r.offset (topLeft.x - r.left, topLeft.y - r.top);
}

} // namespace

PlugHeaderController::PlugHeaderController (PlugController* c) : controller (c), watcher (owned (new Watcher (*this)))
{
	library.scan ();
	watch (true);
}

PlugHeaderController::~PlugHeaderController () noexcept
{
	watch (false);
	if (popup)
		popup->close ();
	for (CView* view : std::initializer_list<CView*> {previousButton, listButton, nextButton, saveButton, slotButton,
	                                                  copyButton, zoomButton})
		if (view)
			viewWillDelete (view);
}

void PlugHeaderController::watch (bool on)
{
	if (on)
		watched.start (controller, watcher);
	else
		watched.stop ();
}

void PLUGIN_API PlugHeaderController::Watcher::update (FUnknown*, int32 message)
{
	if (message == IDependent::kChanged)
		owner.showPresetTitle ();
	else if (message == PlugController::kEditorSettingsChanged)
		owner.showEditorSettings ();
}

template <class T>
void PlugHeaderController::take (T*& slot, T* view)
{
	if (slot && slot != view)
		viewWillDelete (slot);
	slot = view;
	slot->registerViewListener (this);
}

CView* PlugHeaderController::verifyView (CView* view, const UIAttributes&, const IUIDescription* description)
{
	if (description && !lookTaken)
	{
		look.takeFrom (*description);
		lookTaken = true;
	}
	if (auto segments = dynamic_cast<CSegmentButton*> (view); segments && segments->getTag () == kSlotTag)
		take (slotButton, segments);
	else if (auto button = dynamic_cast<COnOffButton*> (view))
	{
		switch (button->getTag ())
		{
			case kPreviousPresetTag: take (previousButton, button); break;
			case kPresetListTag: take (listButton, button); break;
			case kNextPresetTag: take (nextButton, button); break;
			case kSavePresetTag: take (saveButton, button); break;
			case kCopySlotTag: take (copyButton, button); break;
			case kZoomTag: take (zoomButton, button); break;
			default: break;
		}
	}
	showPresetTitle ();
	showEditorSettings ();
	return view;
}

void PlugHeaderController::viewWillDelete (CView* view)
{
	for (COnOffButton** slot : {&previousButton, &listButton, &nextButton, &saveButton, &copyButton, &zoomButton})
	{
		if (view && view == *slot)
		{
			(*slot)->unregisterViewListener (this);
			*slot = nullptr;
		}
	}
	if (view && view == slotButton)
	{
		slotButton->unregisterViewListener (this);
		slotButton = nullptr;
	}
}

// The buttons act when they are switched on and then switch themselves off again.
void PlugHeaderController::valueChanged (CControl* control)
{
	if (!control || !controller)
		return;
	if (control == slotButton)
	{
		const auto chosen = static_cast<PlugEditorSettings::Slot> (slotButton->getSelectedSegment ());
		if (chosen != controller->getEditorSettings ().activeSlot)
			switchSlot (*controller);
		return;
	}
	auto button = dynamic_cast<COnOffButton*> (control);
	if (!button || !button->isOn ())
		return;
	button->setValue (button->getMin ());
	if (button == previousButton)
		stepPreset (-1);
	else if (button == nextButton)
		stepPreset (1);
	else if (button == listButton)
		openPresetList ();
	else if (button == saveButton)
		openSaveDialog ();
	else if (button == copyButton)
		copyActiveSlot (*controller);
	else if (button == zoomButton)
		openZoomList ();
}

std::string PlugHeaderController::loadedPath () const
{
	return controller ? controller->getLoadedPresetPath () : std::string ();
}

bool PlugHeaderController::loadPreset (int index)
{
	const auto& entries = library.entries ();
	if (!controller || index < 0 || index >= static_cast<int> (entries.size ()) ||
	    !entries[static_cast<size_t> (index)].usable)
		return false;
	const PlugPresetEntry& entry = entries[static_cast<size_t> (index)];
	controller->setLoadedPresetPath (entry.path);
	editSoundValues (*controller, soundValuesOf (entry.settings));
	showPresetTitle ();
	return true;
}

bool PlugHeaderController::stepPreset (int direction)
{
	int from = library.indexOfPath (loadedPath ());
	if (from < 0)
		from = getCurrentPreset ();
	return loadPreset (library.step (from, direction));
}

int PlugHeaderController::getCurrentPreset () const
{
	if (!controller)
		return -1;
	const int loaded = library.indexOfPath (loadedPath ());
	if (loaded >= 0)
		return loaded;
	return library.indexOfSound (settingsOf (currentSoundValues (*controller)));
}

std::string PlugHeaderController::getPresetTitle () const
{
	if (!controller)
		return kNoPresetTitle;
	const PlugSettings now = settingsOf (currentSoundValues (*controller));
	const int loaded = library.indexOfPath (loadedPath ());
	if (loaded >= 0)
	{
		const PlugPresetEntry& entry = library.entries ()[static_cast<size_t> (loaded)];
		const bool edited = entry.settings.level != now.level || entry.settings.bands != now.bands;
		return edited ? entry.name + " *" : entry.name;
	}
	const int same = library.indexOfSound (now);
	return same >= 0 ? library.entries ()[static_cast<size_t> (same)].name : kNoPresetTitle;
}

void PlugHeaderController::showPresetTitle ()
{
	if (listButton && listButton->getTitle () != getPresetTitle ())
		listButton->setTitle (getPresetTitle ());
}

void PlugHeaderController::showEditorSettings ()
{
	if (!controller)
		return;
	const PlugEditorSettings& settings = controller->getEditorSettings ();
	if (slotButton)
		slotButton->setSelectedSegment (static_cast<int> (settings.activeSlot));
	if (copyButton)
		copyButton->setTitle (settings.activeSlot == PlugEditorSettings::Slot::a ? "COPY TO B" : "COPY TO A");
	if (zoomButton)
		zoomButton->setTitle ("ZOOM " + std::to_string (settings.zoomPercent) + "%");
}

CFrame* PlugHeaderController::frame () const
{
	for (CView* view : std::initializer_list<CView*> {listButton, zoomButton, saveButton, slotButton})
		if (view && view->getFrame ())
			return view->getFrame ();
	return nullptr;
}

void PlugHeaderController::closePopup ()
{
	if (popup)
		popup->close ();
}

CListView* PlugHeaderController::makeList (const CRect& below, CCoord width, int rows) const
{
	const CCoord height = kRowHeight * std::clamp (rows, 1, kMostRowsShown) + 2.;
	auto list = new CListView (CRect (below.left, below.bottom + 2., below.left + width, below.bottom + 2. + height));
	list->setRowHeight (kRowHeight);
	list->setFont (look.textFont);
	list->setFontColor (look.text);
	list->setDisabledFontColor (look.muted);
	list->setBackColor (look.panel);
	list->setFrameColor (look.buttonFrame);
	list->setHighlightColor (look.buttonBack);
	list->setCurrentColor (look.accent);
	return list;
}

void PlugHeaderController::openPresetList ()
{
	CFrame* editorFrame = frame ();
	if (!editorFrame || !listButton)
		return;
	closePopup ();
	library.scan ();
	std::vector<CListView::Row> rows;
	for (const PlugPresetEntry& entry : library.entries ())
	{
		const std::string file = entry.path.substr (entry.path.find_last_of ("/\\") + 1);
		// A line under the user's presets, above the factory ones.
		const bool firstFactory = !entry.user && !rows.empty () && library.entries ()[rows.size () - 1].user;
		rows.push_back (
		    {entry.usable ? entry.name : file + " (unusable: " + entry.reason + ")", entry.usable, firstFactory});
	}
	if (rows.empty ())
		rows.push_back ({"No presets found", false});
	const CRect at = frameRectOf (*listButton);
	openList = makeList (at, std::max (kPresetListWidth, at.getWidth ()), static_cast<int> (rows.size ()));
	openList->setRows (std::move (rows));
	openList->setCurrentRow (getCurrentPreset ());
	openList->setPickFunction ([this] (int row) {
		closePopup ();
		loadPreset (row);
	});
	openList->setCancelFunction ([this] () { closePopup (); });
	popup = CPopupLayer::open (editorFrame, openList, true, [this] () {
		popup = nullptr;
		openList = nullptr;
		saveDialog = nullptr;
	});
}

void PlugHeaderController::openZoomList ()
{
	CFrame* editorFrame = frame ();
	if (!editorFrame || !zoomButton || !controller)
		return;
	closePopup ();
	std::vector<CListView::Row> rows;
	int current = -1;
	for (size_t i = 0; i < kZoomChoices.size (); ++i)
	{
		rows.push_back ({std::to_string (kZoomChoices[i]) + "%", true});
		if (kZoomChoices[i] == controller->getEditorSettings ().zoomPercent)
			current = static_cast<int> (i);
	}
	const CRect at = frameRectOf (*zoomButton);
	openList = makeList (at, at.getWidth (), static_cast<int> (rows.size ()));
	openList->setRows (std::move (rows));
	openList->setCurrentRow (current);
	openList->setPickFunction ([this] (int row) {
		closePopup ();
		chooseZoom (kZoomChoices[static_cast<size_t> (row)]);
	});
	openList->setCancelFunction ([this] () { closePopup (); });
	popup = CPopupLayer::open (editorFrame, openList, true, [this] () {
		popup = nullptr;
		openList = nullptr;
		saveDialog = nullptr;
	});
}

void PlugHeaderController::openSaveDialog ()
{
	CFrame* editorFrame = frame ();
	if (!editorFrame)
		return;
	closePopup ();
	const int current = library.indexOfPath (loadedPath ());
	const std::string name = current >= 0 && library.entries ()[static_cast<size_t> (current)].user
	                             ? library.entries ()[static_cast<size_t> (current)].name
	                             : std::string ();
	const CPoint origin ((editorFrame->getWidth () - PlugSaveDialog::kWidth) / 2., 96.);
	saveDialog = new PlugSaveDialog (origin, look, name);
	saveDialog->onSave = [this] (const std::string& typed, bool replace) { savePreset (typed, replace); };
	saveDialog->onCancel = [this] () { closePopup (); };
	popup = CPopupLayer::open (editorFrame, saveDialog, false, [this] () {
		popup = nullptr;
		openList = nullptr;
		saveDialog = nullptr;
	});
	if (popup)
	{
		popup->setBackgroundColor (kDimmed);
		editorFrame->setFocusView (saveDialog->getEntry ());
	}
}

void PlugHeaderController::savePreset (const std::string& name, bool replace)
{
	if (!controller || !saveDialog)
		return;
	if (const std::string refusal = presetNameRefusal (name); !refusal.empty ())
		return saveDialog->refuse (refusal);
	if (!replace && library.userPresetExists (name))
		return saveDialog->askToReplace ("\"" + name + "\" exists. Replace it?");
	std::string error;
	if (!library.save (name, settingsOf (currentSoundValues (*controller)), error))
		return saveDialog->refuse (error);
	closePopup ();
	library.scan ();
	controller->setLoadedPresetPath (library.userPathFor (name));
	showPresetTitle ();
}

void PlugHeaderController::chooseZoom (uint16_t percent)
{
	if (!controller)
		return;
	PlugEditorSettings settings = controller->getEditorSettings ();
	settings.zoomPercent =
	    std::clamp (percent, PlugEditorSettings::kMinZoomPercent, PlugEditorSettings::kMaxZoomPercent);
	controller->setEditorSettings (settings);
}

} // namespace Vst
} // namespace Steinberg
