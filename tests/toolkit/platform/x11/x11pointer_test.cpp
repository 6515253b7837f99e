// Translation of X11 pointer state and keys, double-click detection and the repaint region.
#include "platform/x11/dirtyregion.h"
#include "platform/x11/x11keyboard.h"
#include "platform/x11/x11pointer.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace VSTGUI {
namespace Platform {
namespace X11 {
namespace {

TEST (X11Pointer, StateMaskTranslation)
{
	EXPECT_EQ (pointerModifiersOf (XCB_MOD_MASK_SHIFT), kModShift);
	EXPECT_EQ (pointerModifiersOf (XCB_MOD_MASK_1), kModAlt);
	EXPECT_EQ (pointerModifiersOf (XCB_MOD_MASK_CONTROL), kModControl);
	// Caps lock, Num lock (Mod2) and buttons are no modifiers.
	EXPECT_EQ (pointerModifiersOf (XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 | XCB_BUTTON_MASK_1), 0u);
	EXPECT_EQ (pointerButtonsOf (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3 | XCB_MOD_MASK_SHIFT),
	           kPointerLeft | kPointerRight);
	EXPECT_EQ (pointerButtonOf (kX11ButtonMiddle), kPointerMiddle);
	EXPECT_EQ (pointerButtonOf (kX11WheelUp), 0u);
}

// The keys a text field needs: editing keys, Shift+Tab as most layouts send it (ISO_Left_Tab), and
// the keypad's digits, decimal mark and signs as the characters they type.
TEST (X11Keys, KeysymTranslation)
{
	const struct
	{
		uint32_t keysym;
		uint8_t virt;
		int32_t character;
	} cases[] = {
	    {0xff08, VKEY_BACK, 0},   {0xffff, VKEY_DELETE, 0}, {0xff9f, VKEY_DELETE, 0}, {0xff50, VKEY_HOME, 0},
	    {0xff95, VKEY_HOME, 0},   {0xff57, VKEY_END, 0},    {0xff9c, VKEY_END, 0},    {0xfe20, VKEY_TAB, 0},
	    {0xffb0, VKEY_NONE, '0'}, {0xffb9, VKEY_NONE, '9'}, {0xffae, VKEY_NONE, '.'}, {0xffac, VKEY_NONE, ','},
	    {0xffab, VKEY_NONE, '+'}, {0xffad, VKEY_NONE, '-'}, {0x2c, VKEY_NONE, ','},   {0x1000436, VKEY_NONE, 0x436},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE (testing::Message () << std::hex << c.keysym);
		VstKeyCode key;
		ASSERT_TRUE (keyFromKeysym (c.keysym, XCB_MOD_MASK_SHIFT, key));
		EXPECT_EQ (key.virt, c.virt);
		EXPECT_EQ (key.character, c.character);
		EXPECT_EQ (key.modifier, MODIFIER_SHIFT);
	}
	VstKeyCode key;
	EXPECT_FALSE (keyFromKeysym (0xffe1, 0, key)) << "Shift itself";
	EXPECT_FALSE (keyFromKeysym (0xffbe, 0, key)) << "F1";
}

struct SecondPress
{
	const char* what;
	uint8_t button;
	uint32_t delayMs;
	int dx;
	int dy;
	bool isDouble;
};

class DoubleClick : public testing::TestWithParam<SecondPress>
{};

TEST_P (DoubleClick, SecondPressAfterALeftPress)
{
	const auto& c = GetParam ();
	DoubleClickDetector detector;
	const uint32_t start = 0xfffffff0u; // close to the server clock's wrap
	ASSERT_FALSE (detector.press (kX11ButtonLeft, start, 100, 100));
	EXPECT_EQ (detector.press (c.button, start + c.delayMs, 100 + c.dx, 100 + c.dy), c.isDouble) << c.what;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, DoubleClick,
    testing::Values (SecondPress {"quick, same place", kX11ButtonLeft, 120, 0, 0, true},
                     SecondPress {"at the time limit, at the distance limit", kX11ButtonLeft,
                                  DoubleClickDetector::kMaxIntervalMs, DoubleClickDetector::kMaxDistance,
                                  -DoubleClickDetector::kMaxDistance, true},
                     SecondPress {"too late", kX11ButtonLeft, DoubleClickDetector::kMaxIntervalMs + 1, 0, 0, false},
                     SecondPress {"too far", kX11ButtonLeft, 50, DoubleClickDetector::kMaxDistance + 1, 0, false},
                     SecondPress {"another button", kX11ButtonRight, 50, 0, 0, false}));

TEST (DoubleClickSequence, ThirdQuickPressStartsAfresh)
{
	DoubleClickDetector detector;
	EXPECT_FALSE (detector.press (kX11ButtonLeft, 1000, 5, 5));
	EXPECT_TRUE (detector.press (kX11ButtonLeft, 1100, 5, 5));
	EXPECT_FALSE (detector.press (kX11ButtonLeft, 1200, 5, 5));
	EXPECT_TRUE (detector.press (kX11ButtonLeft, 1300, 5, 5));
}

TEST (DirtyRegion, MergesTouchingRectanglesAndClipsToTheWindow)
{
	DirtyRegion region;
	region.add ({-10, -10, 20, 20}, 100, 50); // clipped to 0,0 10x10
	region.add ({10, 0, 10, 10}, 100, 50);    // touches the first: merged
	region.add ({50, 40, 100, 100}, 100, 50); // apart, clipped to 50x10
	region.add ({200, 0, 10, 10}, 100, 50);   // outside: dropped
	auto rects = region.take ();
	ASSERT_EQ (rects.size (), 2u);
	EXPECT_EQ (rects[0].x, 0);
	EXPECT_EQ (rects[0].width, 20);
	EXPECT_EQ (rects[0].height, 10);
	EXPECT_EQ (rects[1].x, 50);
	EXPECT_EQ (rects[1].y, 40);
	EXPECT_EQ (rects[1].width, 50);
	EXPECT_EQ (rects[1].height, 10);
	EXPECT_TRUE (region.empty ());
}

TEST (DirtyRegion, AMergedRectangleAbsorbsTheOnesItNowTouches)
{
	DirtyRegion region;
	region.add ({0, 0, 5, 5}, 100, 100);
	region.add ({20, 0, 5, 5}, 100, 100);
	region.add ({4, 0, 17, 2}, 100, 100); // bridges both
	auto rects = region.take ();
	ASSERT_EQ (rects.size (), 1u);
	EXPECT_EQ (rects[0].x, 0);
	EXPECT_EQ (rects[0].width, 25);
	EXPECT_EQ (rects[0].height, 5);
}

TEST (DirtyRegion, ManyApartCollapseIntoTheirBoundingBox)
{
	DirtyRegion region;
	for (int i = 0; i <= static_cast<int> (DirtyRegion::kMaxRects); ++i)
		region.add ({i * 10, i * 3, 2, 2}, 1000, 1000);
	auto rects = region.take ();
	ASSERT_EQ (rects.size (), 1u);
	EXPECT_EQ (rects[0].x, 0);
	EXPECT_EQ (rects[0].y, 0);
	EXPECT_EQ (rects[0].right (), static_cast<int> (DirtyRegion::kMaxRects) * 10 + 2);
	EXPECT_EQ (rects[0].bottom (), static_cast<int> (DirtyRegion::kMaxRects) * 3 + 2);
}

} // namespace
} // namespace X11
} // namespace Platform
} // namespace VSTGUI
