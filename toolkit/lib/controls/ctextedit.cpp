/*
 * Keeps a one-line field's text as Unicode code points and converts to and from UTF-8 only in
 * setText, getText, getSelectedText and drawing. Key and mouse handlers move the caret and anchor
 * through moveCaret and edit through eraseSelection and insert, which together keep the text
 * within maxLength in the chosen unit. draw measures every prefix of the text and stores the caret
 * positions in caretX, which positionAt reads back to turn clicks into positions. refuse selects
 * everything and starts a repeating timer that counts flashesLeft down, and draw tints the field
 * while that count is even.
 */
#include "ctextedit.h"

#include "../cdrawcontext.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {

// Picks 1 to 4 bytes by range; e.g. 0xe9 is below 0x800, so it becomes 0xc0|(0xe9>>6) = 0xc3 and
// 0x80|(0xe9&0x3f) = 0xa9.
void appendUtf8 (std::string& out, char32_t c)
{
	if (c < 0x80)
		out += static_cast<char> (c);
	else if (c < 0x800)
	{
		out += static_cast<char> (0xc0 | (c >> 6));
		out += static_cast<char> (0x80 | (c & 0x3f));
	}
	else if (c < 0x10000)
	{
		out += static_cast<char> (0xe0 | (c >> 12));
		out += static_cast<char> (0x80 | ((c >> 6) & 0x3f));
		out += static_cast<char> (0x80 | (c & 0x3f));
	}
	else
	{
		out += static_cast<char> (0xf0 | (c >> 18));
		out += static_cast<char> (0x80 | ((c >> 12) & 0x3f));
		out += static_cast<char> (0x80 | ((c >> 6) & 0x3f));
		out += static_cast<char> (0x80 | (c & 0x3f));
	}
}

// Encodes text[from, to); to is clamped to the size, so npos means the end, and a from at or past
// to gives an empty string.
std::string toUtf8 (const std::u32string& text, size_t from = 0, size_t to = std::u32string::npos)
{
	std::string out;
	to = std::min (to, text.size ());
	for (size_t i = from; i < to; ++i)
		appendUtf8 (out, text[i]);
	return out;
}

// Malformed sequences become U+FFFD, one for each byte that starts none.
std::u32string fromUtf8 (const std::string& utf8)
{
	std::u32string out;
	for (size_t i = 0; i < utf8.size ();)
	{
		const auto lead = static_cast<unsigned char> (utf8[i]);
		// The lead byte's high bits give the length; a continuation byte (10xxxxxx) or a byte of
		// 0xf8 and above gets 0 and so is never valid.
		const size_t length = lead < 0x80           ? 1
		                      : (lead >> 5) == 0x6  ? 2
		                      : (lead >> 4) == 0xe  ? 3
		                      : (lead >> 3) == 0x1e ? 4
		                                            : 0;
		char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1f) : length == 3 ? (lead & 0x0f) : (lead & 0x07);
		// A sequence cut short by the end of the string is invalid, and only its lead byte is
		// skipped, so each following byte is tried again as a lead.
		bool valid = length > 0 && i + length <= utf8.size ();
		for (size_t k = 1; valid && k < length; ++k)
		{
			const auto next = static_cast<unsigned char> (utf8[i + k]);
			valid = (next & 0xc0) == 0x80;
			c = (c << 6) | (next & 0x3f);
		}
		out += valid ? c : U'\ufffd';
		i += valid ? length : 1;
	}
	return out;
}

size_t utf8Size (char32_t c)
{
	// Uses the same ranges as appendUtf8, so a limit in UTF-8 bytes matches the encoded size
	// exactly.
	return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

bool isCharacter (int32_t c)
{
	// Control codes below 0x20, DEL, surrogates and values past 0x10ffff are rejected; negative
	// values fail the first test.
	return c >= 0x20 && c != 0x7f && c <= 0x10ffff && !(c >= 0xd800 && c < 0xe000);
}

} // namespace

CTextEdit::CTextEdit (const CRect& rect) : CView (rect), font (getNormalFont ())
{}

CTextEdit::~CTextEdit () noexcept
{
	// The flash timer's callback captures this, so it has to be stopped before the field is
	// destroyed.
	stopFlash ();
}

void CTextEdit::setFont (CFontRef f)
{
	font = f ? f : getNormalFont ();
	invalid ();
}

void CTextEdit::setText (const std::string& utf8)
{
	text = fromUtf8 (utf8);
	// Cutting before selectAll makes the selection end at the shortened text's end.
	cutToLimit ();
	selectAll ();
}

void CTextEdit::setMaxLength (size_t length, LengthUnit unit)
{
	maxLength = length;
	lengthUnit = unit;
	cutToLimit ();
	// A smaller limit can shorten the text, so both ends are clamped to keep them valid indices
	// for drawing and erasing.
	caret = std::min (caret, text.size ());
	anchor = std::min (anchor, text.size ());
	invalid ();
}

size_t CTextEdit::lengthOf (char32_t character) const
{
	return lengthUnit == LengthUnit::codePoints ? 1 : utf8Size (character);
}

void CTextEdit::cutToLimit ()
{
	size_t length = 0;
	size_t kept = 0;
	// Keeps the longest prefix that fits: with a limit of 3 UTF-8 bytes, "aéb" counts 'a' as 1 and
	// then 'é' brings the total to 4, so only "a" is kept; a limit of 0 empties the text.
	for (; kept < text.size (); ++kept)
	{
		length += lengthOf (text[kept]);
		if (length > maxLength)
			break;
	}
	text.resize (kept);
}

std::string CTextEdit::getText () const
{
	return toUtf8 (text);
}

std::string CTextEdit::getSelectedText () const
{
	return toUtf8 (text, std::min (caret, anchor), std::max (caret, anchor));
}

void CTextEdit::selectAll ()
{
	anchor = 0;
	caret = text.size ();
	invalid ();
}

void CTextEdit::setCaret (size_t position)
{
	moveCaret (position, false);
}

void CTextEdit::refuse ()
{
	selectAll ();
	// The count starts even, so isFlashOn is true at once; ticks then go 5 off, 4 on, 3 off, 2 on,
	// 1 off, 0 stop, which gives three tinted phases. A second refuse restarts the count and
	// reuses the existing timer.
	flashesLeft = kFlashSteps;
	if (!flashTimer)
		flashTimer = SharedPointer<CVSTGUITimer> (new CVSTGUITimer (
		                                              [this] (CVSTGUITimer*) {
			                                              // The tick that reaches zero still invalidates, so
			                                              // the last redraw shows the field without the tint.
			                                              if (--flashesLeft <= 0)
				                                              stopFlash ();
			                                              invalid ();
		                                              },
		                                              kFlashStepMs, false),
		                                          false);
	flashTimer->start ();
	invalid ();
}

void CTextEdit::stopFlash ()
{
	flashesLeft = 0;
	if (flashTimer)
		flashTimer->stop ();
}

bool CTextEdit::removed (CView* parentView)
{
	stopFlash ();
	// Otherwise a drag cut short by removal would still be active at the next mouse move.
	dragging = false;
	return CView::removed (parentView);
}

void CTextEdit::moveCaret (size_t position, bool extend)
{
	// Positions past the end clamp to the size, so Right at the end leaves the caret where it is.
	caret = std::min (position, text.size ());
	if (!extend)
		anchor = caret;
	invalid ();
}

void CTextEdit::eraseSelection ()
{
	const size_t from = std::min (caret, anchor);
	// Erases [min, max); with nothing selected nothing is erased, and both ends just settle on the
	// caret.
	text.erase (from, std::max (caret, anchor) - from);
	caret = anchor = from;
}

void CTextEdit::insert (char32_t character)
{
	eraseSelection ();
	// Any selection is removed first, then the whole remaining text plus the new character is
	// measured; over the limit the character is dropped, but the selection stays erased.
	size_t length = lengthOf (character);
	for (char32_t c : text)
		length += lengthOf (c);
	if (length <= maxLength)
		text.insert (caret++, 1, character);
	anchor = caret;
	invalid ();
}

bool CTextEdit::isOwnKey (const VstKeyCode& key)
{
	// Keys without Command or Alt always belong to the field; with either one, only Command alone
	// with A is taken, and every other combination returns -1 so it goes on elsewhere.
	if (!(key.modifier & (MODIFIER_COMMAND | MODIFIER_ALTERNATE)))
		return true;
	return key.modifier == MODIFIER_COMMAND && (key.character == 'a' || key.character == 'A');
}

int32_t CTextEdit::onKeyDown (VstKeyCode& key)
{
	if (!isOwnKey (key))
		return -1;
	// The listener may close the field: it stays whole until the key is handled.
	SharedPointer<CTextEdit> keep (this);
	// edited() compares against this copy, so a Backspace at position 0 does not notify the
	// listener.
	const std::u32string before = text;
	const auto edited = [&] () {
		invalid ();
		if (listener && text != before)
			listener->textEditChanged (this);
		return 1;
	};
	const bool shift = (key.modifier & MODIFIER_SHIFT) != 0;
	const bool selection = hasSelection ();
	switch (key.virt)
	{
		case VKEY_RETURN:
			if (listener)
				listener->textEditCommit (this);
			return 1;
		case VKEY_ESCAPE:
			if (listener)
				listener->textEditCancel (this);
			return 1;
		case VKEY_TAB:
			if (listener)
				listener->textEditTab (this, shift ? -1 : 1);
			return 1;
		case VKEY_LEFT:
			// With a selection and no Shift, Left collapses the selection to its start and does
			// not move a further step.
			if (selection && !shift)
				moveCaret (std::min (caret, anchor), false);
			else
				moveCaret (caret > 0 ? caret - 1 : 0, shift);
			return 1;
		case VKEY_RIGHT:
			if (selection && !shift)
				moveCaret (std::max (caret, anchor), false);
			else
				moveCaret (caret + 1, shift);
			return 1;
		case VKEY_HOME: moveCaret (0, shift); return 1;
		case VKEY_END: moveCaret (text.size (), shift); return 1;
		case VKEY_BACK:
			// Without a selection, Backspace marks the one code point before the caret and erases
			// it through eraseSelection.
			if (!selection && caret > 0)
				anchor = caret - 1;
			eraseSelection ();
			return edited ();
		case VKEY_DELETE:
			if (!selection && caret < text.size ())
				anchor = caret + 1;
			eraseSelection ();
			return edited ();
		case VKEY_NONE: break;
		default: return -1; // up, down: not the field's
	}
	// isOwnKey lets Command through only as Command+A, so this branch is select-all.
	if (key.modifier & MODIFIER_COMMAND)
	{
		selectAll ();
		return 1;
	}
	if (!isCharacter (key.character))
		return -1;
	insert (static_cast<char32_t> (key.character));
	return edited ();
}

int32_t CTextEdit::onKeyUp (VstKeyCode& key)
{
	// Keys that onKeyDown passes on are passed on at release as well.
	if (!isOwnKey (key) || key.virt == VKEY_UP || key.virt == VKEY_DOWN)
		return -1;
	return 1;
}

size_t CTextEdit::positionAt (CCoord x) const
{
	// caretX has one entry per caret position only once draw has run for the current text; until
	// then a click goes to the end.
	if (caretX.size () != text.size () + 1)
		return text.size ();
	size_t best = 0;
	// The nearest drawn position wins, and on a tie the earlier one stays because the comparison
	// is strict.
	for (size_t i = 1; i < caretX.size (); ++i)
		if (std::fabs (caretX[i] - x) < std::fabs (caretX[best] - x))
			best = i;
	return best;
}

CMouseEventResult CTextEdit::onMouseDown (CPoint& where, const CButtonState& buttons)
{
	if (!buttons.isLeftButton ())
		return kMouseEventNotHandled;
	if (buttons.isDoubleClick ())
	{
		selectAll ();
		return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
	}
	moveCaret (positionAt (where.x), (buttons.getModifierState () & kShift) != 0);
	dragging = true;
	return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseMoved (CPoint& where, const CButtonState& buttons)
{
	if (!dragging)
		return kMouseEventNotHandled;
	const size_t position = positionAt (where.x);
	if (position != caret)
		moveCaret (position, true);
	return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseUp (CPoint& where, const CButtonState& buttons)
{
	dragging = false;
	return kMouseEventHandled;
}

void CTextEdit::draw (CDrawContext* context)
{
	// Read once so that the tint and the frame colour agree within a single drawing.
	const bool flash = isFlashOn ();
	context->setFillColor (backColor);
	context->drawRoundRect (size, roundRectRadius, kDrawFilled);
	if (flash)
	{
		// A tint of the refusal colour over the background.
		context->setFillColor (CColor (refusalColor.red, refusalColor.green, refusalColor.blue, 0x50));
		context->drawRoundRect (size, roundRectRadius, kDrawFilled);
	}

	// A text that fits stands where it is aligned; a longer one scrolls so that the caret stays in
	// view.
	CRect inner (size);
	inner.inset (textInset, 0.);
	context->setFont (font);
	const std::string all = toUtf8 (text);
	// caretX[i] is the drawn width of the first i code points, measured prefix by prefix.
	caretX.assign (text.size () + 1, 0.);
	for (size_t i = 1; i <= text.size (); ++i)
		caretX[i] = context->getStringWidth (toUtf8 (text, 0, i));
	const CCoord width = caretX.back ();
	CCoord x = horiAlign == kLeftText    ? inner.left
	           : horiAlign == kRightText ? inner.right - 1. - width
	                                     : inner.left + (inner.getWidth () - width) / 2.;
	// Scrolls between bounds: with inner 0..100 and width 150, a caret at 20 gives min(0, max(-50,
	// 79)) = 0, and a caret at the end gives min(0, max(-50, -51)) = -50.
	if (width > inner.getWidth ())
		x = std::min (inner.left, std::max (inner.right - width, inner.right - 1. - caretX[caret]));
	x = std::round (x);
	for (CCoord& position : caretX)
		position += x;

	context->saveGlobalState ();
	context->clipRect (inner);
	if (hasSelection ())
	{
		const CCoord from = caretX[std::min (caret, anchor)];
		const CCoord to = caretX[std::max (caret, anchor)];
		context->setFillColor (selectionColor);
		context->drawRect (CRect (from, size.top + 2., to, size.bottom - 2.), kDrawFilled);
	}
	if (!text.empty ())
	{
		context->setFontColor (fontColor);
		context->drawString (all, CRect (x, size.top, x + width + 2., size.bottom), kLeftText);
	}
	if (!hasSelection ())
	{
		// A caret at the end can land on inner.right, so it is pulled in by one pixel to keep its
		// one-pixel bar inside the clip.
		const CCoord caretLeft = std::min (caretX[caret], inner.right - 1.);
		context->setFillColor (fontColor);
		context->drawRect (CRect (caretLeft, size.top + 2., caretLeft + 1., size.bottom - 2.), kDrawFilled);
	}
	context->restoreGlobalState ();

	context->setFrameColor (flash ? refusalColor : frameColor);
	context->setLineWidth (1.);
	CRect frameRect (size);
	frameRect.inset (0.5, 0.5);
	context->drawRoundRect (frameRect, roundRectRadius, kDrawStroked);
	setDirty (false);
}

} // namespace VSTGUI
