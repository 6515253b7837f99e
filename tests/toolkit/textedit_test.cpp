// The toolkit's text field: editing keys on the text, the caret and the selection; which keys it
// leaves to others; what it tells its listener; its length limit; clicks on the drawn text.
#include "lib/cframe.h"
#include "lib/controls/ctextedit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace VSTGUI;

VstKeyCode key (uint8_t virt, uint8_t modifier = 0)
{
	VstKeyCode k;
	k.virt = virt;
	k.modifier = modifier;
	return k;
}

VstKeyCode character (int32_t c, uint8_t modifier = 0)
{
	VstKeyCode k;
	k.character = c;
	k.modifier = modifier;
	return k;
}

class Listener : public ITextEditListener
{
public:
	void textEditCommit (CTextEdit* field) override { said.push_back ("commit " + field->getText ()); }
	void textEditCancel (CTextEdit*) override { said.push_back ("cancel"); }
	void textEditTab (CTextEdit*, int direction) override { said.push_back ("tab " + std::to_string (direction)); }
	void textEditChanged (CTextEdit* field) override { said.push_back ("changed " + field->getText ()); }
	std::vector<std::string> said;
};

struct EditCase
{
	const char* name;
	std::vector<VstKeyCode> keys; // after setText ("-1.50"), which selects all
	const char* text;
	size_t caret;
	size_t anchor;
};

TEST (TextEdit, EditingKeysChangeTheTextTheCaretAndTheSelection)
{
	const uint8_t shift = MODIFIER_SHIFT;
	const EditCase cases[] = {
	    {"typing replaces the selection", {character ('6'), character ('d'), character ('B')}, "6dB", 3, 3},
	    {"Left ends the selection at its start", {key (VKEY_LEFT), character ('+')}, "+-1.50", 1, 1},
	    {"Right ends it at its end", {key (VKEY_RIGHT), character ('0')}, "-1.500", 6, 6},
	    {"Backspace deletes the selection", {key (VKEY_BACK)}, "", 0, 0},
	    {"then the character before the caret", {key (VKEY_END), key (VKEY_BACK), key (VKEY_BACK)}, "-1.", 3, 3},
	    {"Delete the one after it", {key (VKEY_HOME), key (VKEY_DELETE)}, "1.50", 0, 0},
	    {"nothing before the start or after the end",
	     {key (VKEY_HOME), key (VKEY_BACK), key (VKEY_LEFT), key (VKEY_END), key (VKEY_DELETE), key (VKEY_RIGHT)},
	     "-1.50",
	     5,
	     5},
	    {"Shift extends from the caret",
	     {key (VKEY_HOME), key (VKEY_RIGHT, shift), key (VKEY_RIGHT, shift)},
	     "-1.50",
	     2,
	     0},
	    {"Shift+Home selects back to the start",
	     {key (VKEY_END), key (VKEY_LEFT), key (VKEY_HOME, shift)},
	     "-1.50",
	     0,
	     4},
	    {"a comma and a decimal point are typed alike", {character (','), character ('.')}, ",.", 2, 2},
	    {"Control+A selects everything", {key (VKEY_END), character ('a', MODIFIER_COMMAND)}, "-1.50", 5, 0},
	    {"Control and Alt with other keys type nothing",
	     {key (VKEY_END), character ('s', MODIFIER_COMMAND), character ('x', MODIFIER_ALTERNATE)},
	     "-1.50",
	     5,
	     5},
	};
	for (const EditCase& c : cases)
	{
		SCOPED_TRACE (c.name);
		SharedPointer<CTextEdit> field (new CTextEdit (CRect (0, 0, 40, 15)), false);
		field->setText ("-1.50");
		for (VstKeyCode k : c.keys)
			field->onKeyDown (k);
		EXPECT_EQ (field->getText (), c.text);
		EXPECT_EQ (field->getCaret (), c.caret);
		EXPECT_EQ (field->getAnchor (), c.anchor);
	}
}

TEST (TextEdit, EnterEscapeAndTabGoToTheListenerAndOnlyItsOwnKeysAreUsed)
{
	Listener listener;
	SharedPointer<CTextEdit> field (new CTextEdit (CRect (0, 0, 40, 15)), false);
	field->setListener (&listener);
	field->setText ("3");
	for (VstKeyCode k : {key (VKEY_RETURN), key (VKEY_ESCAPE), key (VKEY_TAB), key (VKEY_TAB, MODIFIER_SHIFT)})
		EXPECT_EQ (field->onKeyDown (k), 1);
	EXPECT_EQ (listener.said, (std::vector<std::string> {"commit 3", "cancel", "tab 1", "tab -1"}));

	// The host's shortcuts and the arrows up and down are not the field's.
	for (VstKeyCode k : {character ('s', MODIFIER_COMMAND), character ('f', MODIFIER_ALTERNATE), key (VKEY_UP),
	                     key (VKEY_DOWN), key (VKEY_TAB, MODIFIER_COMMAND)})
	{
		EXPECT_EQ (field->onKeyDown (k), -1);
		EXPECT_EQ (field->onKeyUp (k), -1);
	}
	VstKeyCode typed = character ('7');
	EXPECT_EQ (field->onKeyUp (typed), 1) << "a release of a used key stays too";
	EXPECT_EQ (listener.said.size (), 4u);
}

// Only keys that change the text say so.
TEST (TextEdit, KeysThatChangeTheTextTellTheListener)
{
	Listener listener;
	SharedPointer<CTextEdit> field (new CTextEdit (CRect (0, 0, 40, 15)), false);
	field->setListener (&listener);
	field->setMaxLength (3);
	field->setText ("ab");
	EXPECT_EQ (listener.said, std::vector<std::string> {}) << "setText";
	for (VstKeyCode k : {character ('x'), key (VKEY_HOME), key (VKEY_BACK), key (VKEY_DELETE), key (VKEY_DELETE),
	                     key (VKEY_RIGHT), character ('y'), character ('z'), character ('w'), character ('q'),
	                     character ('a', MODIFIER_COMMAND), key (VKEY_HOME, MODIFIER_SHIFT), key (VKEY_LEFT)})
		field->onKeyDown (k);
	EXPECT_EQ (listener.said,
	           (std::vector<std::string> {"changed x", "changed ", "changed y", "changed yz", "changed yzw"}));
}

struct LimitCase
{
	const char* name;
	size_t maxLength;
	CTextEdit::LengthUnit unit;
	std::string set;            // given to setText
	std::vector<int32_t> typed; // then typed at the end
	std::u32string text;
};

TEST (TextEdit, TheTextIsBoundedAndMalformedUtf8IsReplaced)
{
	using Unit = CTextEdit::LengthUnit;
	const std::string nines (CTextEdit::kDefaultMaxLength + 8, '9');
	const LimitCase cases[] = {
	    {"code points by default",
	     CTextEdit::kDefaultMaxLength,
	     Unit::codePoints,
	     nines,
	     {'1'},
	     std::u32string (CTextEdit::kDefaultMaxLength, U'9')},
	    {"code points of any size",
	     3,
	     Unit::codePoints,
	     "\xe2\x82\xac",
	     {0xe9, 0x1f600, 'x'},
	     U"\u20ac\u00e9\U0001f600"},
	    {"UTF-8 bytes, cut at a whole code point", 4, Unit::utf8Bytes, "ab\xe2\x82\xac", {}, U"ab"},
	    {"UTF-8 bytes, typing stops where a character no longer fits",
	     6,
	     Unit::utf8Bytes,
	     "a",
	     {0x20ac, 0x1f600, 0xe9, 'x'},
	     U"a\u20ac\u00e9"},
	};
	for (const LimitCase& c : cases)
	{
		SCOPED_TRACE (c.name);
		SharedPointer<CTextEdit> field (new CTextEdit (CRect (0, 0, 40, 15)), false);
		if (c.maxLength != CTextEdit::kDefaultMaxLength)
			field->setMaxLength (c.maxLength, c.unit);
		field->setText (c.set);
		field->setCaret (field->getCodePoints ().size ());
		for (int32_t typed : c.typed)
		{
			VstKeyCode k = character (typed);
			field->onKeyDown (k);
		}
		EXPECT_EQ (field->getCodePoints (), c.text);
	}

	// Malformed UTF-8.
	SharedPointer<CTextEdit> field (new CTextEdit (CRect (0, 0, 40, 15)), false);
	field->setText ("\xe2\x88\x92"
	                "3 \xff");
	EXPECT_EQ (field->getCodePoints (), std::u32string (U"\u22123 \ufffd"));
	EXPECT_EQ (field->getText (), "\xe2\x88\x92"
	                              "3 \xef\xbf\xbd");

	// A lower limit cuts the text there and keeps the caret inside it.
	field->setText ("abcdef");
	field->setMaxLength (3);
	EXPECT_EQ (field->getText (), "abc");
	EXPECT_EQ (field->getCaret (), 3u);
}

// A press puts the caret where the text was drawn; a double click selects everything.
TEST (TextEdit, ClicksPlaceTheCaretOnTheDrawnText)
{
	CFrame* frame = new CFrame (CRect (0, 0, 100, 30));
	auto field = new CTextEdit (CRect (10, 5, 90, 25));
	frame->addView (field);
	field->setText ("-12.50");
	ASSERT_TRUE (frame->renderToImage ()); // lays the text out
	CPoint left (11, 15);
	CPoint right (89, 15);
	frame->mouseDown (left, CButtonState (kLButton));
	frame->mouseUp (left, CButtonState (kLButton));
	EXPECT_EQ (field->getCaret (), 0u);
	EXPECT_FALSE (field->hasSelection ());
	frame->mouseDown (right, CButtonState (kLButton | kShift));
	frame->mouseUp (right, CButtonState (kLButton));
	EXPECT_EQ (field->getCaret (), 6u);
	EXPECT_EQ (field->getAnchor (), 0u);
	EXPECT_EQ (frame->getFocusView (), field) << "a press takes the focus";
	frame->mouseDown (left, CButtonState (kLButton));
	frame->mouseUp (left, CButtonState (kLButton));
	frame->mouseDown (left, CButtonState (kLButton | kDoubleClick));
	EXPECT_EQ (field->getSelectedText (), "-12.50");
	frame->close ();
}

} // namespace
