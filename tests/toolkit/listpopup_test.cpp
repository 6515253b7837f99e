// The list view and the popup layer that shows it: rows picked by click and by key, disabled rows
// never picked, scrolling a list longer than its view, and a layer that keeps presses from the views
// below and closes once.
#include "lib/cframe.h"
#include "lib/controls/cbuttons.h"
#include "lib/controls/clistview.h"
#include "lib/controls/cpopuplayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VSTGUI;

namespace {

// Ten rows of 20 pixels in a view five rows high; row 3 disabled.
class ListPopup : public testing::Test
{
protected:
	// Builds a 300 x 300 frame with a full-size on/off button under a list of ten rows, then opens
	// the list in a popup layer, so every test starts with the layer open and the list focused.
	void SetUp () override
	{
		frame = new CFrame (CRect (0, 0, 300, 300));
		// The button covers the whole frame, so any press the layer lets through toggles it, which
		// the tests detect with isOn.
		below = new COnOffButton (CRect (0, 0, 300, 300));
		frame->addView (below);
		// The list is 102 pixels high with 20-pixel rows, which holds five whole rows, the count
		// the first test expects.
		list = new CListView (CRect (50, 50, 250, 152));
		list->setRowHeight (20.);
		std::vector<CListView::Row> rows;
		for (int i = 0; i < 10; ++i)
			rows.push_back ({"row " + std::to_string (i), i != 3});
		list->setRows (rows);
		// Picking records the row and closes the layer, so the close counter shows how many times
		// closing ran.
		list->setPickFunction ([this] (int row) {
			picked.push_back (row);
			layer->close ();
		});
		list->setCancelFunction ([this] () { layer->close (); });
		// The callback counts each close; a second close of the same layer would push closed past
		// 1.
		layer = CPopupLayer::open (frame, list, true, [this] () { ++closed; });
		ASSERT_TRUE (layer);
	}
	void TearDown () override { frame->forget (); }

	// The press goes to the frame, not the list, so it takes the same route as a real click
	// through the layer.
	void pressAt (CPoint where) { frame->mouseDown (where, CButtonState (kLButton)); }
	void key (uint8_t virt)
	{
		VstKeyCode code;
		code.virt = virt;
		frame->keyDown (code);
	}
	// Asks the frame for its layer rather than trusting the layer pointer, which may be stale once
	// the layer has closed.
	bool isOpen () const { return CPopupLayer::find (frame) != nullptr; }

	CFrame* frame {nullptr};
	COnOffButton* below {nullptr};
	CListView* list {nullptr};
	CPopupLayer* layer {nullptr};
	std::vector<int> picked;
	int closed {0};
};

TEST_F (ListPopup, AClickPicksAnEnabledRowAndClosesOnce)
{
	EXPECT_EQ (list->getVisibleRowCount (), 5);
	EXPECT_EQ (frame->getFocusView (), list) << "the list takes the keys";
	// Row 3 is disabled, so this press must neither pick nor close.
	pressAt (list->getRowRect (3).getCenter ());
	EXPECT_TRUE (picked.empty ()) << "a disabled row";
	EXPECT_TRUE (isOpen ());
	// Row 2 is enabled, so the pick function records it and closes the layer once.
	pressAt (list->getRowRect (2).getCenter ());
	EXPECT_EQ (picked, std::vector<int> {2});
	EXPECT_FALSE (isOpen ());
	EXPECT_EQ (closed, 1);
	EXPECT_FALSE (below->isOn ()) << "the press reached nothing below";
	EXPECT_EQ (frame->getFocusView (), nullptr);
}

TEST_F (ListPopup, KeysSkipDisabledRowsAndScrollTheHighlightIntoView)
{
	list->setCurrentRow (1);
	key (VKEY_DOWN); // 2
	// From row 2, one step down lands on disabled row 3, so the highlight skips to 4.
	key (VKEY_DOWN); // 3 is disabled: 4
	EXPECT_EQ (list->getHighlightedRow (), 4);
	for (int i = 0; i < 4; ++i)
		key (VKEY_DOWN);
	EXPECT_EQ (list->getHighlightedRow (), 8);
	// Four more steps reach row 8; to keep it visible as the last of five rows, the first shown
	// row becomes 8 - 5 + 1 = 4.
	EXPECT_EQ (list->getFirstVisibleRow (), 4) << "row 8 is the last one shown";
	EXPECT_TRUE (list->getRowRect (1).isEmpty ()) << "scrolled out of view";
	key (VKEY_RETURN);
	EXPECT_EQ (picked, std::vector<int> {8});
	EXPECT_EQ (closed, 1);
}

TEST_F (ListPopup, TheWheelScrollsWithinTheListAndEscapeOrAPressOutsideCloses)
{
	// Twenty steps ask for far more scrolling than there is; the first visible row stops at 10
	// rows - 5 shown = 5.
	for (int i = 0; i < 20; ++i)
		frame->mouseWheel (CPoint (100, 100), -1.f, CButtonState ());
	EXPECT_EQ (list->getFirstVisibleRow (), 5) << "no further than the last row";
	frame->mouseWheel (CPoint (100, 100), 1.f, CButtonState ());
	EXPECT_EQ (list->getFirstVisibleRow (), 4);
	// Escape runs the cancel function, which closes the layer and brings closed to 1.
	key (VKEY_ESCAPE);
	EXPECT_FALSE (isOpen ());

	// A second, empty list with no pick or cancel function; only a press outside can close this
	// layer.
	layer = CPopupLayer::open (frame, list = new CListView (CRect (50, 50, 250, 100)), true, [this] () { ++closed; });
	// The point lies outside the list at (50, 50, 250, 100) but over the button below.
	pressAt (CPoint (10, 280));
	EXPECT_FALSE (isOpen ());
	EXPECT_FALSE (below->isOn ()) << "the press that closes it goes no further";
	// One close from each layer in this test.
	EXPECT_EQ (closed, 2);
	EXPECT_TRUE (picked.empty ());
}

} // namespace
