// Typing values into the editor's value boxes, on an offscreen editor built from the shipped
// description and the plug-in's controller: which texts become which values (in a decimal-comma
// locale too) and which are refused, the one gesture the host sees, and how Enter, Escape, Tab,
// Shift+Tab, a press elsewhere and the loss of the focus end or move the field.
#include "commalocale.h"
#include "plugeditorfixture.h"

#include "source/plugcatalogue.h"

#include "lib/controls/cparamdisplay.h"
#include "lib/controls/cslider.h"
#include "lib/controls/ctextedit.h"
#include "pluginterfaces/base/keycodes.h"
#include "vst3/valueentry.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

constexpr ParamID kLevel = 0;
constexpr ParamID kBand20Hz = 1;
constexpr ParamID kBand630Hz = 16;
constexpr ParamID kBand20kHz = 31;

VstKeyCode virtualKey (uint8_t virt, uint8_t modifier = 0)
{
	VstKeyCode key;
	key.virt = virt;
	key.modifier = modifier;
	return key;
}

class TypedValues : public QXTest::PlugEditorFixture
{
protected:
	void SetUp () override
	{
		ASSERT_NO_FATAL_FAILURE (PlugEditorFixture::SetUp ());
		ASSERT_NO_FATAL_FAILURE (openEditor ());
		entry = editor->getValueEntry ();
		ASSERT_TRUE (entry);
	}

	CParamDisplay* displayOf (ParamID id) const
	{
		for (CParamDisplay* display : entry->getDisplays ())
			if (display->getTag () == static_cast<int32_t> (id))
				return display;
		ADD_FAILURE () << "no value box for parameter " << id;
		return nullptr;
	}
	// The centre of a view in frame coordinates.
	static CPoint centreOf (const CView* view)
	{
		CPoint centre = view->getViewSize ().getCenter ();
		return view->localToFrame (centre);
	}
	void clickAt (const CPoint& where, int32_t buttons = kLButton)
	{
		frame ()->mouseDown (where, CButtonState (buttons));
		frame ()->mouseUp (where, CButtonState (buttons));
	}
	void press (uint8_t virt, uint8_t modifier = 0)
	{
		VstKeyCode key = virtualKey (virt, modifier);
		frame ()->keyDown (key);
		frame ()->keyUp (key);
	}
	void type (const std::string& text)
	{
		for (char c : text)
		{
			VstKeyCode key;
			key.character = static_cast<unsigned char> (c);
			frame ()->keyDown (key);
			frame ()->keyUp (key);
		}
	}
	// Clicks the value box, types the text over the selected value (or deletes it, for an empty
	// text) and presses Enter.
	void typeInto (ParamID id, const std::string& text)
	{
		CParamDisplay* display = displayOf (id);
		ASSERT_TRUE (display);
		clickAt (centreOf (display));
		ASSERT_TRUE (entry->isOpen ());
		ASSERT_EQ (entry->getDisplay (), display);
		if (text.empty ())
			press (VKEY_BACK); // the selected value goes
		type (text);
		press (VKEY_RETURN);
	}
	double plainOf (ParamID id) const
	{
		return controller->normalizedParamToPlain (id, controller->getParamNormalized (id));
	}

	ValueEntry* entry {nullptr};
};

struct TypedCase
{
	ParamID id;
	const char* text;
	std::optional<double> plain; // none: refused
};

const TypedCase kTypedCases[] = {
    {kBand630Hz, "6", 6.},
    {kBand630Hz, "-3.5", -3.5},
    {kBand630Hz, "-3,5", -3.5},
    {kBand630Hz, "+2 dB", 2.},
    {kBand630Hz, "2dB", 2.},
    {kBand630Hz, " 4.25 db ", 4.25},
    {kBand630Hz, "12", 12.},
    {kBand630Hz, "-12.00", -12.},
    {kBand630Hz, "-0", 0.},
    {kBand630Hz, "1e1", 10.},
    {kBand630Hz, "12.01", std::nullopt},
    {kBand630Hz, "-13", std::nullopt},
    {kBand630Hz, "100", std::nullopt},
    {kBand630Hz, "", std::nullopt},
    {kBand630Hz, "abc", std::nullopt},
    {kBand630Hz, "dB", std::nullopt},
    {kBand630Hz, "6x", std::nullopt},
    {kBand630Hz, "6 Hz", std::nullopt},
    {kBand630Hz, "6 dB dB", std::nullopt},
    {kBand630Hz, "--6", std::nullopt},
    {kBand630Hz, ".", std::nullopt},
    {kLevel, "-36", -36.},
    {kLevel, "+12 dB", 12.},
    {kLevel, "-20,75", -20.75},
    {kLevel, "-36.5", std::nullopt},
    {kLevel, "13", std::nullopt},
};

// Every text in the table, in the C locale and in one with a decimal comma: a value is one
// gesture at the host with exactly the typed value, and the field closes; a refusal edits nothing,
// flashes, keeps the text (all of it selected, for the correction) and the field open.
TEST_F (TypedValues, TextsBecomeTheirValuesOrAreRefused)
{
	for (const bool comma : {false, true})
	{
		std::optional<QXTest::CommaLocale> locale;
		if (comma)
		{
			locale.emplace ();
			ASSERT_TRUE (locale->active ()) << locale->problem ();
		}
		for (const TypedCase& c : kTypedCases)
		{
			SCOPED_TRACE (testing::Message ()
			              << (comma ? "comma locale, " : "") << "parameter " << c.id << ", '" << c.text << "'");
			controller->setParamNormalized (c.id,
			                                controller->getParameterObject (c.id)->getInfo ().defaultNormalizedValue);
			const double before = controller->getParamNormalized (c.id);
			handler.calls.clear ();
			handler.performed.clear ();
			typeInto (c.id, c.text);
			if (c.plain)
			{
				const std::vector<std::string> gesture {"begin " + std::to_string (c.id),
				                                        "perform " + std::to_string (c.id),
				                                        "end " + std::to_string (c.id)};
				EXPECT_EQ (handler.calls, gesture);
				EXPECT_NEAR (plainOf (c.id), *c.plain, 1e-12);
				ASSERT_EQ (handler.performed.size (), 1u);
				EXPECT_EQ (handler.performed[0], controller->getParamNormalized (c.id));
				EXPECT_FALSE (entry->isOpen ());
			}
			else
			{
				EXPECT_TRUE (handler.calls.empty ());
				EXPECT_EQ (controller->getParamNormalized (c.id), before);
				ASSERT_TRUE (entry->isOpen ());
				EXPECT_TRUE (entry->getField ()->isRefusing ());
				EXPECT_EQ (entry->getField ()->getText (), c.text);
				EXPECT_EQ (entry->getField ()->getSelectedText (), c.text);
				press (VKEY_ESCAPE);
				EXPECT_FALSE (entry->isOpen ());
			}
		}
	}
}

TEST_F (TypedValues, TheFieldOpensOverTheBoxWithTheShownValueSelected)
{
	controller->setParamNormalized (kBand630Hz, controller->plainParamToNormalized (kBand630Hz, -4.5));
	CParamDisplay* display = displayOf (kBand630Hz);
	ASSERT_TRUE (display);
	clickAt (centreOf (display));
	ASSERT_TRUE (entry->isOpen ());
	CTextEdit* field = entry->getField ();
	EXPECT_EQ (field->getViewSize (), display->getViewSize ());
	EXPECT_EQ (field->getParentView (), display->getParentView ());
	EXPECT_EQ (field->getText (), "-4.50");
	EXPECT_EQ (field->getSelectedText (), "-4.50");
	EXPECT_EQ (frame ()->getFocusView (), field);
	EXPECT_TRUE (handler.calls.empty ()) << "opening edits nothing";

	// The level's box too; the 31 bands and the level are all typeable, in band order then the level.
	const auto displays = entry->getDisplays ();
	ASSERT_EQ (displays.size (), 32u);
	for (size_t i = 0; i < 31; ++i)
		EXPECT_EQ (displays[i]->getTag (), static_cast<int32_t> (kBand20Hz + i));
	EXPECT_EQ (displays[31]->getTag (), static_cast<int32_t> (kLevel));
}

TEST_F (TypedValues, EscapeAPressElsewhereAndTheLossOfFocusCloseWithoutAnEdit)
{
	CParamDisplay* display = displayOf (kBand630Hz);
	ASSERT_TRUE (display);
	const double before = controller->getParamNormalized (kBand630Hz);

	clickAt (centreOf (display));
	type ("7");
	press (VKEY_ESCAPE);
	EXPECT_FALSE (entry->isOpen ());

	clickAt (centreOf (display));
	type ("7");
	clickAt (CPoint (5., 5.)); // the header
	EXPECT_FALSE (entry->isOpen ());

	clickAt (centreOf (display));
	type ("7");
	frame ()->platformFocusLost ();
	EXPECT_FALSE (entry->isOpen ());
	EXPECT_EQ (frame ()->getFocusView (), nullptr);

	EXPECT_TRUE (handler.calls.empty ());
	EXPECT_EQ (controller->getParamNormalized (kBand630Hz), before);

	// A press inside the open field stays with it (caret and selection).
	clickAt (centreOf (display));
	clickAt (centreOf (display));
	EXPECT_TRUE (entry->isOpen ());
	EXPECT_FALSE (entry->getField ()->hasSelection ());
}

TEST_F (TypedValues, TabAndShiftTabMoveThroughTheBandsAndTheLevelAndCommitAChangedText)
{
	clickAt (centreOf (displayOf (kBand20kHz)));
	press (VKEY_TAB);
	EXPECT_EQ (entry->getDisplay ()->getTag (), static_cast<int32_t> (kLevel)) << "the level after the last band";
	press (VKEY_TAB);
	EXPECT_EQ (entry->getDisplay ()->getTag (), static_cast<int32_t> (kBand20Hz)) << "round to the first band";
	press (VKEY_TAB, MODIFIER_SHIFT);
	EXPECT_EQ (entry->getDisplay ()->getTag (), static_cast<int32_t> (kLevel));
	press (VKEY_TAB, MODIFIER_SHIFT);
	EXPECT_EQ (entry->getDisplay ()->getTag (), static_cast<int32_t> (kBand20kHz));
	EXPECT_TRUE (handler.calls.empty ()) << "an unchanged text is not an edit";

	// A changed text is committed before the move; a refused one keeps the field where it is.
	type ("-6");
	press (VKEY_TAB, MODIFIER_SHIFT);
	EXPECT_EQ (handler.calls, (std::vector<std::string> {"begin 31", "perform 31", "end 31"}));
	EXPECT_NEAR (plainOf (kBand20kHz), -6., 1e-12);
	ASSERT_TRUE (entry->isOpen ());
	EXPECT_EQ (entry->getDisplay ()->getTag (), 30);
	EXPECT_EQ (entry->getField ()->getSelectedText (), "0.00");
	type ("20");
	press (VKEY_TAB);
	EXPECT_EQ (entry->getDisplay ()->getTag (), 30);
	EXPECT_TRUE (entry->getField ()->isRefusing ());
	EXPECT_EQ (handler.calls.size (), 3u);
}

TEST_F (TypedValues, TheRefusalFlashesAndEndsOnTheTimer)
{
	clickAt (centreOf (displayOf (kBand630Hz)));
	type ("x");
	press (VKEY_RETURN);
	CTextEdit* field = entry->getField ();
	ASSERT_TRUE (field->isRefusing ());
	const CPoint edge = [&] {
		CPoint p (field->getViewSize ().left + 1, field->getViewSize ().getCenter ().y);
		return field->localToFrame (p);
	}();
	auto pixel = [&] {
		auto image = frame ()->renderToImage ();
		EXPECT_TRUE (image);
		const uint8_t* row = image->getData () + static_cast<int> (edge.y) * image->getStride ();
		return reinterpret_cast<const uint32_t*> (row)[static_cast<int> (edge.x)];
	};
	EXPECT_TRUE (field->isFlashOn ());
	const uint32_t flashed = pixel ();
	loop.advance (CTextEdit::kFlashStepMs);
	EXPECT_FALSE (field->isFlashOn ());
	EXPECT_NE (pixel (), flashed) << "the flash is drawn";
	loop.advance (CTextEdit::kFlashStepMs * CTextEdit::kFlashSteps);
	EXPECT_FALSE (field->isRefusing ());
	EXPECT_TRUE (entry->isOpen ());
}

TEST_F (TypedValues, AltClickAndOtherButtonsOpenNoField)
{
	CParamDisplay* display = displayOf (kBand630Hz);
	ASSERT_TRUE (display);
	clickAt (centreOf (display), kLButton | kAlt);
	EXPECT_FALSE (entry->isOpen ());
	clickAt (centreOf (display), kMButton);
	EXPECT_FALSE (entry->isOpen ());
	EXPECT_TRUE (handler.calls.empty ());
}

// Keys from the host (IPlugView::onKeyDown), as hosts that keep the keyboard pass them: characters,
// and Backspace, Delete, Home, Tab and Escape as virtual keys; its shortcuts stay the host's.
TEST_F (TypedValues, TheHostsKeysTypeIntoTheField)
{
	clickAt (centreOf (displayOf (kBand630Hz)));
	auto hostKey = [&] (char c, int16 keyCode = 0, int16 modifiers = 0) {
		return editor->onKeyDown (static_cast<char16> (c), keyCode, modifiers);
	};
	for (char c : std::string ("7-2,5"))
		EXPECT_EQ (hostKey (c), kResultTrue);
	EXPECT_EQ (hostKey (0, KEY_HOME), kResultTrue);
	EXPECT_EQ (hostKey (0, KEY_DELETE), kResultTrue);
	EXPECT_EQ (hostKey (0, KEY_BACK), kResultTrue) << "nothing before the caret: no change";
	EXPECT_EQ (entry->getField ()->getText (), "-2,5");
	EXPECT_EQ (hostKey ('s', 0, kCommandKey), kResultFalse) << "the host's shortcut";
	EXPECT_EQ (hostKey (0, KEY_TAB, kShiftKey), kResultTrue);
	EXPECT_EQ (handler.calls, (std::vector<std::string> {"begin 16", "perform 16", "end 16"}));
	EXPECT_NEAR (plainOf (kBand630Hz), -2.5, 1e-12);
	ASSERT_TRUE (entry->isOpen ());
	EXPECT_EQ (entry->getDisplay ()->getTag (), 15);
	EXPECT_EQ (hostKey (0, KEY_ESCAPE), kResultTrue);
	EXPECT_FALSE (entry->isOpen ());
	EXPECT_EQ (hostKey ('1'), kResultFalse) << "no field, no slider with the focus: the host's key";
}

// The first rest of the pointer on a value box shows the hint above it, for a while or until the
// pointer leaves the box; once only, and never after a field has been opened.
TEST_F (TypedValues, TheFirstRestOnAValueBoxShowsAHintOnce)
{
	CParamDisplay* band = displayOf (kBand630Hz);
	CParamDisplay* level = displayOf (kLevel);
	ASSERT_TRUE (band && level);
	const CButtonState none (0);
	frame ()->mouseMoved (centreOf (band), none);
	loop.advance (ValueEntry::kHintDelayMs - 1);
	EXPECT_EQ (entry->getHint (), nullptr) << "not before the pointer has rested";
	frame ()->mouseMoved (CPoint (5., 5.), none);
	loop.advance (ValueEntry::kHintDelayMs);
	EXPECT_EQ (entry->getHint (), nullptr) << "not once it left";

	frame ()->mouseMoved (centreOf (level), none);
	loop.advance (ValueEntry::kHintDelayMs);
	CTextLabel* hint = entry->getHint ();
	ASSERT_TRUE (hint);
	EXPECT_EQ (hint->getText (), ValueEntry::kHintText);
	CPoint boxTop (level->getViewSize ().left, level->getViewSize ().top);
	level->localToFrame (boxTop);
	EXPECT_LE (hint->getViewSize ().bottom, boxTop.y) << "above the box";
	EXPECT_LE (hint->getViewSize ().right, frame ()->getWidth ()) << "inside the editor";
	loop.advance (ValueEntry::kHintShowMs);
	EXPECT_EQ (entry->getHint (), nullptr);

	frame ()->mouseMoved (centreOf (band), none);
	loop.advance (ValueEntry::kHintDelayMs);
	EXPECT_EQ (entry->getHint (), nullptr) << "once in the editor's life";
	EXPECT_TRUE (handler.calls.empty ());
}

TEST_F (TypedValues, NoHintOnceAFieldWasOpened)
{
	CParamDisplay* band = displayOf (kBand630Hz);
	ASSERT_TRUE (band);
	clickAt (centreOf (band));
	press (VKEY_ESCAPE);
	frame ()->mouseMoved (centreOf (displayOf (kBand20Hz)), CButtonState (0));
	loop.advance (ValueEntry::kHintDelayMs);
	EXPECT_EQ (entry->getHint (), nullptr);
}

// Closing the editor with the field open leaves no gesture open and no view behind.
TEST_F (TypedValues, TheEditorClosesWithTheFieldOpen)
{
	clickAt (centreOf (displayOf (kBand630Hz)));
	type ("3");
	editor->destroyFrame ();
	EXPECT_EQ (editor->getValueEntry (), nullptr);
	EXPECT_TRUE (handler.calls.empty ());
}

} // namespace
