// The dialog that saves the current settings as a user preset: a caption, the toolkit's text field
// for the name (it has the keyboard: Return saves, Escape cancels; at most kMaxPresetNameBytes of
// UTF-8), a line for what went wrong or the question before a file is replaced, and two buttons
// (SAVE or REPLACE, CANCEL). It only collects the name: whoever opens it checks the name and writes
// the file.
#pragma once

#include "source/header/plugheaderlook.h"

#include "lib/controls/cbuttons.h"
#include "lib/controls/cparamdisplay.h"
#include "lib/controls/ctextedit.h"
#include "lib/cviewcontainer.h"

#include <functional>
#include <string>

namespace Steinberg {
namespace Vst {

class PlugSaveDialog : public VSTGUI::CViewContainer, public VSTGUI::IControlListener, public VSTGUI::ITextEditListener
{
public:
	static constexpr VSTGUI::CCoord kWidth = 360.;
	static constexpr VSTGUI::CCoord kHeight = 132.;

	// Called with the typed name; `replace` is true once the user confirmed replacing a file.
	using SaveFunction = std::function<void (const std::string& name, bool replace)>;

	// The field starts with the name and the caret after it.
	PlugSaveDialog (const VSTGUI::CPoint& origin, const PlugHeaderLook& look, const std::string& name);

	SaveFunction onSave;
	std::function<void ()> onCancel;

	VSTGUI::CTextEdit* getEntry () const { return entry; }
	const std::string& getMessage () const { return message->getText (); }
	bool isAskingToReplace () const { return askingToReplace; }
	VSTGUI::COnOffButton* getConfirmButton () const { return confirm; }
	VSTGUI::COnOffButton* getCancelButton () const { return cancel; }

	// Shows why the name was refused; the field keeps the name, selected, and flashes.
	void refuse (const std::string& why);
	// Asks before replacing: the confirm button becomes REPLACE until the name changes.
	void askToReplace (const std::string& question);

	void valueChanged (VSTGUI::CControl* control) override;
	void textEditCommit (VSTGUI::CTextEdit* field) override;
	void textEditCancel (VSTGUI::CTextEdit* field) override;
	void textEditTab (VSTGUI::CTextEdit* field, int direction) override;
	void textEditChanged (VSTGUI::CTextEdit* field) override;
	void drawBackgroundRect (VSTGUI::CDrawContext* context, const VSTGUI::CRect& updateRect) override;

private:
	void submit ();
	void setAsking (bool asking);

	PlugHeaderLook look;
	VSTGUI::CTextEdit* entry {nullptr};
	VSTGUI::CTextLabel* message {nullptr};
	VSTGUI::COnOffButton* confirm {nullptr};
	VSTGUI::COnOffButton* cancel {nullptr};
	bool askingToReplace {false};
};

} // namespace Vst
} // namespace Steinberg
