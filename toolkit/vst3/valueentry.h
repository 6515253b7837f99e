// Typing a parameter's value into the editor. A left click on a value display (a CParamDisplay bound
// to a parameter) opens a text field over it with the value's text selected. Enter reads the text
// the way the parameter reads a host's text (the controller's getParamValueByString) and, when it
// is a value of the parameter's range, sets it as one edit gesture (beginEdit, performEdit,
// endEdit) and closes the field. A text that is no number, a number followed by anything but the
// parameter's unit ("2dB", "+2 dB"), or a number outside the range is refused: the field flashes,
// keeps the text selected and stays open. Escape, a press anywhere outside the field and the loss
// of the keyboard focus close it without an edit.
//
// Tab commits a changed text (and stays on a refusal) and moves to the next value display in the
// description's order, Shift+Tab to the previous one; past the last it wraps to the first. In the
// plug-in's editor that is the bands from 20 Hz to 20 kHz, then the output level, then 20 Hz again.
//
// The field is a view in the display's own container, at the display's rectangle: whatever scales
// the view tree scales it too.
//
// The first time the pointer rests on a value display (kHintDelayMs without moving off it) a hint
// above it says what a click does, for kHintShowMs or until the pointer leaves the display or
// presses; it is shown once in an editor's life, and not at all once a field has been opened.
#pragma once

#include "../lib/cframe.h"
#include "../lib/controls/cparamdisplay.h"
#include "../lib/controls/ctextedit.h"
#include "../lib/cvstguitimer.h"

#include "pluginterfaces/vst/vsttypes.h"

#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {
class EditController;
} // namespace Vst
} // namespace Steinberg

namespace VSTGUI {

class IUIDescription;
class ParameterBinding;

class ValueEntry final : public IMouseObserver, public ITextEditListener, public ViewListenerAdapter
{
public:
	// The frame's bound value displays become typeable. The field takes its colours from the
	// description's "accent" (frame, selection) and "clip" (refusal) where it has them. Nothing is
	// owned; all must outlive the value entry.
	ValueEntry (Steinberg::Vst::EditController* controller, CFrame* frame, const ParameterBinding& binding,
	            const IUIDescription* description);
	~ValueEntry () noexcept override;

	// Opens the field over the display (closing one open elsewhere); false when the display is not
	// a visible value display bound to a parameter.
	bool open (CParamDisplay* display);
	// Closes the field without an edit.
	void close ();
	bool isOpen () const { return display != nullptr; }
	// The display that the open field covers (null when closed) and the field itself.
	CParamDisplay* getDisplay () const { return display; }
	CTextEdit* getField () const { return field; }
	// The value displays in Tab order.
	std::vector<CParamDisplay*> getDisplays () const;

	enum class Reading
	{
		value,      // a value of the range: normalised holds it
		notANumber, // no number, or a number followed by something else than the unit
		outOfRange,
	};
	// How a text reads for the parameter; pure, nothing is edited.
	Reading read (Steinberg::Vst::ParamID id, const std::u32string& text, double& normalised) const;
	// Enter: commits the field's text, or refuses it. True when committed (the field is then closed).
	bool commit ();

	static constexpr uint32_t kHintDelayMs = 700;
	static constexpr uint32_t kHintShowMs = 3000;
	static constexpr const char* kHintText = "Click to type a value";
	// The hint while it is shown, else null.
	CTextLabel* getHint () const { return hint && hint->isAttached () ? hint.get () : nullptr; }

	//--- IMouseObserver
	CMouseEventResult onMouseDown (CFrame* frame, const CPoint& where, const CButtonState& buttons) override;
	void onMouseMoved (CFrame* frame, const CPoint& where, const CButtonState& buttons) override;
	//--- ITextEditListener
	void textEditCommit (CTextEdit* field) override;
	void textEditCancel (CTextEdit* field) override;
	void textEditTab (CTextEdit* field, int direction) override;
	//--- IViewListener: the field losing the focus closes it, and so does its display going away
	void viewLostFocus (CView* view) override;
	void viewRemoved (CView* view) override;
	void viewWillDelete (CView* view) override;

private:
	bool isTypeable (CParamDisplay* candidate) const;
	CParamDisplay* typeableAt (const CPoint& where) const;
	void onHintTimer ();
	void showHint ();
	void hideHint ();

	Steinberg::Vst::EditController* controller;
	CFrame* frame;
	const ParameterBinding& binding;
	SharedPointer<CTextEdit> field;
	CParamDisplay* display {nullptr};
	std::string shownText; // the display's text when the field opened

	CParamDisplay* hovered {nullptr}; // the display under the resting pointer
	bool hintDone {false};            // shown already, or no longer needed
	SharedPointer<CTextLabel> hint;
	SharedPointer<CVSTGUITimer> hintTimer;
	CColor hintFrameColor {0x3f, 0xa9, 0xf5, 0xff};
};

} // namespace VSTGUI
