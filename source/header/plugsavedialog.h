// The dialog that saves the current settings as a user preset: a caption, a one-line name entry
// that has the keyboard (characters, Backspace, Return to save, Escape to cancel), a line for what
// went wrong or the question before a file is replaced, and two buttons (SAVE or REPLACE, CANCEL).
// It only collects the name: whoever opens it checks the name and writes the file.
#pragma once

#include "source/header/plugheaderlook.h"

#include "lib/controls/cbuttons.h"
#include "lib/controls/cparamdisplay.h"
#include "lib/cviewcontainer.h"

#include <functional>
#include <string>

namespace Steinberg {
namespace Vst {

// A minimal one-line text entry: the text, a caret at its end, keys from the frame's focus path.
class PlugNameEntry : public VSTGUI::CView
{
public:
	PlugNameEntry (const VSTGUI::CRect& size, const PlugHeaderLook& look);

	void setText (const std::string& utf8);
	const std::string& getText () const { return text; }

	std::function<void ()> onChange;
	std::function<void ()> onReturn;
	std::function<void ()> onEscape;

	int32_t onKeyDown (VSTGUI::VstKeyCode& key) override;
	bool wantsFocus () const override { return true; }
	VSTGUI::CMouseEventResult onMouseDown (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
	void draw (VSTGUI::CDrawContext* context) override;

private:
	std::string text;
	PlugHeaderLook look;
};

class PlugSaveDialog : public VSTGUI::CViewContainer, public VSTGUI::IControlListener
{
public:
	static constexpr VSTGUI::CCoord kWidth = 360.;
	static constexpr VSTGUI::CCoord kHeight = 132.;

	// Called with the typed name; `replace` is true once the user confirmed replacing a file.
	using SaveFunction = std::function<void (const std::string& name, bool replace)>;

	PlugSaveDialog (const VSTGUI::CPoint& origin, const PlugHeaderLook& look, const std::string& name);

	SaveFunction onSave;
	std::function<void ()> onCancel;

	PlugNameEntry* getEntry () const { return entry; }
	const std::string& getMessage () const { return message->getText (); }
	bool isAskingToReplace () const { return askingToReplace; }
	VSTGUI::COnOffButton* getConfirmButton () const { return confirm; }
	VSTGUI::COnOffButton* getCancelButton () const { return cancel; }

	// Shows why the name was refused; the entry keeps the name.
	void refuse (const std::string& why);
	// Asks before replacing: the confirm button becomes REPLACE until the name changes.
	void askToReplace (const std::string& question);

	void valueChanged (VSTGUI::CControl* control) override;
	void drawBackgroundRect (VSTGUI::CDrawContext* context, const VSTGUI::CRect& updateRect) override;

private:
	void submit ();
	void setAsking (bool asking);

	PlugHeaderLook look;
	PlugNameEntry* entry {nullptr};
	VSTGUI::CTextLabel* message {nullptr};
	VSTGUI::COnOffButton* confirm {nullptr};
	VSTGUI::COnOffButton* cancel {nullptr};
	bool askingToReplace {false};
};

} // namespace Vst
} // namespace Steinberg
