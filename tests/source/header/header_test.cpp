// The editor's header on an offscreen editor built from the shipped description, driven by
// presses and keys as a user makes them, checked by the edits the host's handler records: presets
// (the list, loading, previous and next, saving with refused names and the replace question, files
// that do not read), the A/B comparison and the zoom choice.
#include "plugeditorfixture.h"

#include "source/header/plugheadercontroller.h"
#include "source/header/plugpresetlibrary.h"
#include "source/header/plugpresetname.h"
#include "source/header/plugsavedialog.h"
#include "source/plugcatalogue.h"
#include "source/presets/qxpresetfile.h"

#include "lib/controls/clistview.h"
#include "lib/controls/cpopuplayer.h"
#include "lib/controls/ctextedit.h"
#include "lib/cvstguitimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;
namespace fs = std::filesystem;

using Calls = std::vector<std::string>;

// The calls the host sees for edits of these parameters, in order.
Calls editsOf (std::initializer_list<ParamID> ids)
{
	Calls calls;
	for (ParamID id : ids)
		for (const char* what : {"begin ", "perform ", "end "})
			calls.push_back (what + std::to_string (id));
	return calls;
}

// A sound of this level with these bands (by parameter ID) changed.
PlugSettings soundWith (double level, std::initializer_list<std::pair<ParamID, double>> bands)
{
	PlugSettings settings;
	settings.level = level;
	for (const auto& [id, value] : bands)
		settings.bands[id - Catalogue::kFirstBandId] = value;
	return settings;
}

class Header : public QXTest::PlugEditorFixture
{
protected:
	void SetUp () override
	{
		root = fs::temp_directory_path () /
		       ("qx-header-test-" + std::to_string (std::chrono::steady_clock::now ().time_since_epoch ().count ()));
		userFolder = root / "user";
		sharedFolder = root / "shared";
		fs::create_directories (userFolder);
		fs::create_directories (sharedFolder);
		write (sharedFolder / "Air.vstpreset", "Air", soundWith (0.75, {{27, 0.7}, {28, 0.75}}));
		write (sharedFolder / "Bass Boost.vstpreset", "Bass Boost", soundWith (0.7, {{3, 0.8}, {4, 0.8}}));
		std::ofstream (sharedFolder / "Damaged.vstpreset") << "not a preset";
		// Renamed in the file manager: listed by its file's name.
		write (userFolder / "Mine.vstpreset", "Named Otherwise", soundWith (0.6, {{17, 0.25}}));
		// A preset file of another plug-in: the class ID in the file's header differs.
		std::vector<char> other = qxPresetFileBytes ("Other", PlugSettings ());
		other[8] = other[8] == 'A' ? 'B' : 'A';
		std::ofstream (userFolder / "Other.vstpreset", std::ios::binary).write (other.data (), other.size ());
		PlugPresetLibrary::overrideLocations (
		    {{userFolder.u8string (), true, "user"}, {sharedFolder.u8string (), false, "shared"}});

		ASSERT_NO_FATAL_FAILURE (PlugEditorFixture::SetUp ());
		openHeader ();
	}
	// A new editor, and its header's controls by tag.
	void openHeader ()
	{
		byTag.clear ();
		ASSERT_NO_FATAL_FAILURE (openEditor ());
		std::vector<CControl*> controls;
		editor->getFrame ()->getChildViewsOfType<CControl> (controls);
		for (CControl* control : controls)
			if (control->getTag () >= PlugHeaderController::kPreviousPresetTag &&
			    control->getTag () <= PlugHeaderController::kZoomTag)
				byTag[control->getTag ()] = control;
		ASSERT_TRUE (byTag.count (PlugHeaderController::kPresetListTag));
		header = dynamic_cast<PlugHeaderController*> (
		    byTag[PlugHeaderController::kPresetListTag]->getParentView ()->getController ());
		ASSERT_TRUE (header);
	}
	void TearDown () override
	{
		PlugEditorFixture::TearDown ();
		PlugPresetLibrary::overrideLocations ({});
		std::error_code ignored;
		fs::remove_all (root, ignored);
	}

	static void write (const fs::path& file, const std::string& name, const PlugSettings& settings)
	{
		std::string error;
		ASSERT_TRUE (qxWritePresetFile (file.u8string (), name, settings, error)) << error;
	}

	void pressAt (CPoint where)
	{
		editor->getFrame ()->mouseDown (where, CButtonState (kLButton));
		editor->getFrame ()->mouseUp (where, CButtonState (kLButton));
	}
	void press (CView* view, CPoint within = {-1., -1.})
	{
		ASSERT_TRUE (view);
		CPoint where = within.x < 0. ? view->getViewSize ().getCenter () : within;
		view->localToFrame (where);
		pressAt (where);
	}
	void press (int32_t tag) { press (byTag.at (tag)); }
	// The centre of a list row, pressed.
	void pressRow (int row)
	{
		CListView* list = header->getOpenList ();
		ASSERT_TRUE (list);
		press (list, list->getRowRect (row).getCenter ());
	}
	void key (int32_t character, uint8_t virt = VKEY_NONE)
	{
		VstKeyCode code;
		code.character = character;
		code.virt = virt;
		editor->getFrame ()->keyDown (code);
	}
	void type (const std::string& text)
	{
		for (char c : text)
			key (static_cast<unsigned char> (c));
	}
	std::vector<std::string> rowTitles () const
	{
		std::vector<std::string> titles;
		for (const auto& row : header->getOpenList ()->getRows ())
			titles.push_back ((row.enabled ? "" : "x ") + row.title);
		return titles;
	}
	int rowOf (const std::string& name) const
	{
		const auto& entries = header->getLibrary ().entries ();
		for (size_t i = 0; i < entries.size (); ++i)
			if (entries[i].name == name)
				return static_cast<int> (i);
		return -1;
	}
	std::string title () const
	{
		return static_cast<COnOffButton*> (byTag.at (PlugHeaderController::kPresetListTag))->getTitle ();
	}
	PlugSettings settingsIn (const fs::path& file) const
	{
		QXPresetFileContents contents;
		std::string error;
		EXPECT_TRUE (qxReadPresetFile (file.u8string (), contents, error)) << error;
		return contents.settings;
	}

	fs::path root, userFolder, sharedFolder;
	std::map<int32_t, CControl*> byTag;
	PlugHeaderController* header {nullptr};
};

TEST_F (Header, TheListShowsTheUsersPresetsFirstAndTheUnusableOnesDimmed)
{
	EXPECT_EQ (title (), PlugHeaderController::kNoPresetTitle);
	press (PlugHeaderController::kPresetListTag);
	ASSERT_TRUE (header->getOpenList ());
	const std::vector<std::string> expected {"Mine", "x Other.vstpreset (unusable: a preset of another plug-in)", "Air",
	                                         "Bass Boost", "x Damaged.vstpreset (unusable: not a VST 3 preset file)"};
	EXPECT_EQ (rowTitles (), expected);

	// An unusable row does nothing; outside the list the press closes it and reaches nothing below.
	pressRow (1);
	pressRow (4);
	EXPECT_TRUE (header->getOpenList ()) << "still open";
	press (byTag.at (PlugHeaderController::kSlotTag));
	EXPECT_FALSE (header->getOpenList ());
	EXPECT_FALSE (CPopupLayer::find (editor->getFrame ()));
	EXPECT_EQ (handler.calls, Calls {});
	EXPECT_EQ (controller->getEditorSettings ().activeSlot, PlugEditorSettings::Slot::a) << "the press went nowhere";
}

TEST_F (Header, LoadingAPresetEditsOnlyWhatChangesAndLeavesTheBypass)
{
	controller->setParamNormalized (Catalogue::kBypassId, 1.);
	controller->setParamNormalized (28, 0.75); // already as "Air" has it
	press (PlugHeaderController::kPresetListTag);
	pressRow (rowOf ("Air"));
	EXPECT_FALSE (header->getOpenList ()) << "a pick closes the list";
	EXPECT_EQ (handler.calls, editsOf ({27}));
	EXPECT_EQ (handler.performed, std::vector<ParamValue> {0.7});
	EXPECT_EQ (controller->getParamNormalized (Catalogue::kBypassId), 1.);
	EXPECT_EQ (title (), "Air");

	controller->setParamNormalized (5, 0.9);
	EXPECT_EQ (title (), "Air *") << "edited since it was loaded";
	editor = nullptr;
	openHeader ();
	EXPECT_EQ (title (), "Air *") << "the editor opened again";

	// Keys: Down moves past the unusable row, Return loads.
	handler.calls.clear ();
	press (PlugHeaderController::kPresetListTag);
	EXPECT_EQ (header->getOpenList ()->getCurrentRow (), rowOf ("Air"));
	key (0, VKEY_DOWN);
	key (0, VKEY_RETURN);
	EXPECT_EQ (handler.calls, editsOf ({0, 3, 4, 5, 27, 28}));
	EXPECT_EQ (title (), "Bass Boost");
}

TEST_F (Header, PreviousAndNextStepThroughTheUsablePresetsAndWrapAround)
{
	// From no preset, next is the first usable one and previous the last.
	const struct
	{
		int32_t button;
		const char* loaded;
		Calls edits;
	} steps[] = {
	    {PlugHeaderController::kNextPresetTag, "Mine", editsOf ({0, 17})},
	    {PlugHeaderController::kNextPresetTag, "Air", editsOf ({0, 17, 27, 28})},
	    {PlugHeaderController::kNextPresetTag, "Bass Boost", editsOf ({0, 3, 4, 27, 28})},
	    {PlugHeaderController::kNextPresetTag, "Mine", editsOf ({0, 3, 4, 17})},
	    {PlugHeaderController::kPreviousPresetTag, "Bass Boost", editsOf ({0, 3, 4, 17})},
	    {PlugHeaderController::kPreviousPresetTag, "Air", editsOf ({0, 3, 4, 27, 28})},
	};
	for (const auto& step : steps)
	{
		handler.calls.clear ();
		press (step.button);
		EXPECT_EQ (title (), step.loaded);
		EXPECT_EQ (handler.calls, step.edits) << step.loaded;
	}
}

TEST_F (Header, SavingRefusesBadNamesAndAsksBeforeReplacing)
{
	controller->setParamNormalized (Catalogue::kLevelId, 0.5);
	controller->setParamNormalized (10, 0.9);
	controller->setParamNormalized (Catalogue::kBypassId, 1.);
	handler.calls.clear ();
	press (PlugHeaderController::kSavePresetTag);
	PlugSaveDialog* dialog = header->getSaveDialog ();
	ASSERT_TRUE (dialog);
	CTextEdit* entry = dialog->getEntry ();
	EXPECT_EQ (editor->getFrame ()->getFocusView (), entry) << "the name field has the keys";

	// Refused names leave no file; each shows why, and the field flashes with the name selected.
	for (const char* name : {"", "a/b", "CON", "trailing.", ".."})
	{
		while (!entry->getText ().empty ())
			key (0, VKEY_BACK);
		type (name);
		key (0, VKEY_RETURN);
		ASSERT_EQ (header->getSaveDialog (), dialog) << name;
		EXPECT_NE (dialog->getMessage (), "") << name;
		EXPECT_TRUE (entry->isRefusing ()) << name;
		EXPECT_EQ (entry->getSelectedText (), name);
	}
	EXPECT_EQ (std::distance (fs::directory_iterator (userFolder), fs::directory_iterator ()), 2) << "nothing written";

	// A name takes at most the bytes a file name allows, counted in UTF-8.
	const std::string longName (kMaxPresetNameBytes - 2, 'x');
	key (0, VKEY_BACK);
	type (longName);
	key (0x20ac); // three bytes: one too many
	key (0xe9);   // two: the last that fits
	key ('y');
	EXPECT_EQ (entry->getText (), longName + "\xc3\xa9");
	EXPECT_EQ (dialog->getMessage (), "") << "the edit took the refusal away";

	// An existing name asks first; the question goes with the next edit of the name.
	while (!entry->getText ().empty ())
		key (0, VKEY_BACK);
	type ("Minex");
	key (0, VKEY_BACK);
	key (0, VKEY_RETURN);
	EXPECT_TRUE (dialog->isAskingToReplace ());
	EXPECT_EQ (dialog->getConfirmButton ()->getTitle (), "REPLACE");
	EXPECT_EQ (settingsIn (userFolder / "Mine.vstpreset").level, 0.6) << "not replaced yet";
	type ("s");
	EXPECT_FALSE (dialog->isAskingToReplace ());
	EXPECT_EQ (dialog->getMessage (), "");
	EXPECT_EQ (dialog->getConfirmButton ()->getTitle (), "SAVE");
	key (0, VKEY_BACK);
	key (0, VKEY_RETURN);
	ASSERT_TRUE (dialog->isAskingToReplace ());
	press (dialog->getConfirmButton ());
	EXPECT_FALSE (header->getSaveDialog ()) << "closed once saved";

	const PlugSettings saved = settingsIn (userFolder / "Mine.vstpreset");
	EXPECT_EQ (saved.level, 0.5);
	EXPECT_EQ (saved.bands[9], 0.9);
	EXPECT_FALSE (saved.bypass) << "a preset is a sound, never a bypass";
	EXPECT_EQ (title (), "Mine");
	EXPECT_EQ (handler.calls, Calls {}) << "saving edits nothing";

	// The dialog opens on the loaded user preset's name, the caret after it; a new name is written
	// at once; Escape leaves without writing.
	press (PlugHeaderController::kSavePresetTag);
	EXPECT_EQ (header->getSaveDialog ()->getEntry ()->getText (), "Mine");
	type (" 2");
	press (header->getSaveDialog ()->getConfirmButton ());
	EXPECT_TRUE (fs::exists (userFolder / "Mine 2.vstpreset"));
	press (PlugHeaderController::kSavePresetTag);
	type ("Never");
	key (0, VKEY_ESCAPE);
	EXPECT_FALSE (header->getSaveDialog ());
	EXPECT_FALSE (fs::exists (userFolder / "Never.vstpreset"));
}

TEST_F (Header, ABSwitchesAsEditsOfWhatDiffersAndCopies)
{
	auto slot = static_cast<CSegmentButton*> (byTag.at (PlugHeaderController::kSlotTag));
	const auto pressSlot = [&] (int segment) { press (slot, slot->getSegmentRect (segment).getCenter ()); };
	auto copy = static_cast<COnOffButton*> (byTag.at (PlugHeaderController::kCopySlotTag));
	controller->setParamNormalized (7, 0.8); // A

	// B is empty: it takes A's settings, nothing changes.
	pressSlot (1);
	EXPECT_EQ (controller->getEditorSettings ().activeSlot, PlugEditorSettings::Slot::b);
	EXPECT_EQ (handler.calls, Calls {});
	EXPECT_EQ (copy->getTitle (), "COPY TO A");

	controller->setParamNormalized (7, 0.3); // B
	controller->setParamNormalized (Catalogue::kLevelId, 0.6);
	controller->setParamNormalized (Catalogue::kBypassId, 1.);
	pressSlot (0);
	EXPECT_EQ (handler.calls, editsOf ({0, 7}));
	EXPECT_EQ (controller->getParamNormalized (7), 0.8);
	EXPECT_EQ (controller->getParamNormalized (Catalogue::kLevelId), 0.75);
	EXPECT_EQ (controller->getParamNormalized (Catalogue::kBypassId), 1.) << "the bypass is no part of a slot";
	EXPECT_EQ (controller->getEditorSettings ().otherSlot[7], 0.3);
	handler.calls.clear ();
	pressSlot (1);
	EXPECT_EQ (handler.calls, editsOf ({0, 7}));
	EXPECT_EQ (controller->getParamNormalized (7), 0.3);

	// Copy B to A: switching back then changes nothing.
	EXPECT_EQ (controller->getEditorSettings ().otherSlot[7], 0.8);
	press (copy);
	EXPECT_EQ (controller->getEditorSettings ().otherSlot[7], 0.3);
	EXPECT_EQ (controller->getEditorSettings ().otherSlot[Catalogue::kLevelId], 0.6);
	handler.calls.clear ();
	pressSlot (0);
	EXPECT_EQ (handler.calls, Calls {});
	EXPECT_EQ (controller->getParamNormalized (7), 0.3);
	EXPECT_EQ (controller->getEditorSettings ().activeSlot, PlugEditorSettings::Slot::a);
	EXPECT_FALSE (copy->isOn ()) << "the button springs back";
}

TEST_F (Header, TheZoomChoiceSetsTheEditorSettings)
{
	auto zoom = static_cast<COnOffButton*> (byTag.at (PlugHeaderController::kZoomTag));
	EXPECT_EQ (zoom->getTitle (), "ZOOM 100%");
	press (zoom);
	ASSERT_TRUE (header->getOpenList ());
	const std::vector<std::string> choices {"50%", "75%", "100%", "125%", "150%", "200%"};
	EXPECT_EQ (rowTitles (), choices);
	EXPECT_EQ (header->getOpenList ()->getCurrentRow (), 2);
	pressRow (4);
	EXPECT_EQ (controller->getEditorSettings ().zoomPercent, 150);
	EXPECT_EQ (zoom->getTitle (), "ZOOM 150%");

	// A zoom set elsewhere (a project's state, the host's resizing) shows at once.
	PlugEditorSettings settings = controller->getEditorSettings ();
	settings.zoomPercent = 75;
	controller->setEditorSettings (settings);
	EXPECT_EQ (zoom->getTitle (), "ZOOM 75%");
	press (zoom);
	key (0, VKEY_ESCAPE);
	EXPECT_FALSE (header->getOpenList ());
	EXPECT_EQ (controller->getEditorSettings ().zoomPercent, 75);
	EXPECT_EQ (handler.calls, Calls {});
}

} // namespace
