// A one-line text field drawn by the toolkit itself (VSTGUI's CTextEdit has a native one): text,
// a caret and a selection, edited with the keys that reach the frame's focus view. What Enter,
// Escape and Tab mean is its listener's to decide; the field only reports them.
//
// Text is kept as Unicode code points; the caret and the selection count code points. A refusal
// (refuse) makes the field flash in its refusal colour a few times, on the toolkit's timers.
#pragma once

#include "../ccolor.h"
#include "../cdrawcontext.h"
#include "../cfont.h"
#include "../cview.h"
#include "../cvstguitimer.h"

#include <string>
#include <vector>

namespace VSTGUI {

class CTextEdit;

class ITextEditListener
{
public:
	virtual ~ITextEditListener () = default;
	// Enter was pressed.
	virtual void textEditCommit (CTextEdit* field) = 0;
	// Escape was pressed, or the field lost the keyboard focus.
	virtual void textEditCancel (CTextEdit* field) = 0;
	// Tab (direction 1) or Shift+Tab (direction -1) was pressed.
	virtual void textEditTab (CTextEdit* field, int direction) = 0;
	// A key changed the text (setText does not tell).
	virtual void textEditChanged (CTextEdit* /*field*/) {}
};

class CTextEdit : public CView
{
public:
	explicit CTextEdit (const CRect& size);
	~CTextEdit () noexcept override;

	// Not owned; null for none.
	void setListener (ITextEditListener* l) { listener = l; }

	// Replaces the text (UTF-8) and selects all of it.
	void setText (const std::string& utf8);
	std::string getText () const;
	const std::u32string& getCodePoints () const { return text; }
	// The caret and the other end of the selection (code points from the start); equal when
	// nothing is selected.
	size_t getCaret () const { return caret; }
	size_t getAnchor () const { return anchor; }
	bool hasSelection () const { return caret != anchor; }
	std::string getSelectedText () const;
	void selectAll ();
	// Puts the caret at this code point (at most the text's end) with nothing selected.
	void setCaret (size_t position);

	// Shows that the text was refused: the field flashes, and its whole text is selected so that
	// the next key replaces it.
	void refuse ();
	bool isRefusing () const { return flashesLeft > 0; }

	// How the longest text is measured: in code points, or in the bytes of its UTF-8 form (for a
	// text that goes where bytes are limited, a file name for one).
	enum class LengthUnit
	{
		codePoints,
		utf8Bytes,
	};
	// The field takes no text longer than this: setText cuts it, typing stops at it.
	static constexpr size_t kDefaultMaxLength = 32;
	void setMaxLength (size_t length, LengthUnit unit = LengthUnit::codePoints);
	size_t getMaxLength () const { return maxLength; }
	LengthUnit getLengthUnit () const { return lengthUnit; }
	// The refusal's flashes: on and off in steps of this length.
	static constexpr uint32_t kFlashStepMs = 90;
	static constexpr int kFlashSteps = 6;

	//--- look
	void setFont (CFontRef f);
	void setFontColor (const CColor& c) { fontColor = c; }
	void setBackColor (const CColor& c) { backColor = c; }
	void setFrameColor (const CColor& c) { frameColor = c; }
	void setSelectionColor (const CColor& c) { selectionColor = c; }
	void setRefusalColor (const CColor& c) { refusalColor = c; }
	void setRoundRectRadius (CCoord r) { roundRectRadius = r; }
	// Where a text that fits stands (a longer one scrolls to keep the caret in view), and the space
	// kept between the text and the field's sides.
	void setHoriAlign (CHoriTxtAlign align) { horiAlign = align; }
	void setTextInset (CCoord inset) { textInset = inset; }
	const CColor& getFrameColor () const { return frameColor; }
	const CColor& getRefusalColor () const { return refusalColor; }
	// True while the refusal colour is shown.
	bool isFlashOn () const { return flashesLeft > 0 && flashesLeft % 2 == 0; }

	//--- CView
	void draw (CDrawContext* context) override;
	CMouseEventResult onMouseDown (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseMoved (CPoint& where, const CButtonState& buttons) override;
	CMouseEventResult onMouseUp (CPoint& where, const CButtonState& buttons) override;
	int32_t onKeyDown (VstKeyCode& keyCode) override;
	int32_t onKeyUp (VstKeyCode& keyCode) override;
	bool wantsFocus () const override { return true; }
	bool removed (CView* parentView) override;

private:
	// Whether the field takes the key (Control and Alt combinations go on, Control+A excepted).
	static bool isOwnKey (const VstKeyCode& key);
	void moveCaret (size_t position, bool extend);
	void eraseSelection ();
	void insert (char32_t character);
	// A code point's length in the limit's unit.
	size_t lengthOf (char32_t character) const;
	void cutToLimit ();
	// The caret position nearest to x (this view's parent coordinates), from the last drawing.
	size_t positionAt (CCoord x) const;
	void stopFlash ();

	ITextEditListener* listener {nullptr};
	std::u32string text;
	size_t caret {0};
	size_t anchor {0};
	size_t maxLength {kDefaultMaxLength};
	LengthUnit lengthUnit {LengthUnit::codePoints};
	bool dragging {false};
	int flashesLeft {0};
	SharedPointer<CVSTGUITimer> flashTimer;
	// Where each caret position was drawn last (x in parent coordinates), for clicks.
	std::vector<CCoord> caretX;

	SharedPointer<CFontDesc> font;
	CColor fontColor {kWhiteCColor};
	CColor backColor {kBlackCColor};
	CColor frameColor {kWhiteCColor};
	CColor selectionColor {0x3f, 0xa9, 0xf5, 0x80};
	CColor refusalColor {0xff, 0x4b, 0x3e, 0xff};
	CCoord roundRectRadius {3.};
	CHoriTxtAlign horiAlign {kCenterText};
	CCoord textInset {2.};
};

} // namespace VSTGUI
