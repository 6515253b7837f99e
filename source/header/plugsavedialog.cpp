#include "source/header/plugsavedialog.h"

#include "source/header/plugpresetname.h"

#include "lib/cdrawcontext.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {

COnOffButton* makeButton (const CRect& r, const std::string& title, const PlugHeaderLook& look,
                          IControlListener* listener)
{
	auto button = new COnOffButton (r, listener);
	button->setTitle (title);
	button->setFont (look.buttonFont);
	button->setFontColor (look.text);
	button->setOnFontColor (look.panel);
	button->setBackColor (look.buttonBack);
	button->setOnColor (look.accent);
	button->setFrameColor (look.buttonFrame);
	return button;
}

} // namespace

PlugSaveDialog::PlugSaveDialog (const CPoint& origin, const PlugHeaderLook& l, const std::string& name)
: CViewContainer (CRect (origin.x, origin.y, origin.x + kWidth, origin.y + kHeight)), look (l)
{
	setBackgroundColor (look.panel);
	auto caption = new CTextLabel (CRect (16., 12., kWidth - 16., 28.), "SAVE PRESET");
	caption->setFont (look.buttonFont);
	caption->setFontColor (look.text);
	caption->setTransparency (true);
	caption->setHoriAlign (kLeftText);
	caption->setTextInset (CPoint (0., 0.));
	addView (caption);

	entry = new CTextEdit (CRect (16., 34., kWidth - 16., 60.));
	entry->setMaxLength (kMaxPresetNameBytes, CTextEdit::LengthUnit::utf8Bytes);
	entry->setFont (look.textFont);
	entry->setFontColor (look.text);
	entry->setBackColor (look.field);
	entry->setFrameColor (look.accent);
	entry->setSelectionColor (CColor (look.accent.red, look.accent.green, look.accent.blue, 0x70));
	entry->setRefusalColor (look.warning);
	entry->setHoriAlign (kLeftText);
	entry->setTextInset (6.);
	entry->setText (name);
	entry->setCaret (entry->getCodePoints ().size ());
	entry->setListener (this);
	addView (entry);

	message = new CTextLabel (CRect (16., 64., kWidth - 16., 84.), "");
	message->setFont (look.textFont);
	message->setFontColor (look.warning);
	message->setTransparency (true);
	message->setHoriAlign (kLeftText);
	message->setTextInset (CPoint (0., 0.));
	addView (message);

	cancel = makeButton (CRect (kWidth - 16. - 84., 94., kWidth - 16., 120.), "CANCEL", look, this);
	confirm =
	    makeButton (CRect (kWidth - 16. - 84. - 8. - 84., 94., kWidth - 16. - 84. - 8., 120.), "SAVE", look, this);
	addView (confirm);
	addView (cancel);
}

void PlugSaveDialog::drawBackgroundRect (CDrawContext* context, const CRect& updateRect)
{
	CViewContainer::drawBackgroundRect (context, updateRect);
	context->setFrameColor (look.buttonFrame);
	context->setLineWidth (1.);
	context->drawRect (size, kDrawStroked);
}

void PlugSaveDialog::refuse (const std::string& why)
{
	setAsking (false);
	message->setText (why);
	entry->refuse ();
}

void PlugSaveDialog::askToReplace (const std::string& question)
{
	setAsking (true);
	message->setText (question);
}

void PlugSaveDialog::setAsking (bool asking)
{
	askingToReplace = asking;
	confirm->setTitle (asking ? "REPLACE" : "SAVE");
	confirm->setOnColor (asking ? look.warning : look.accent);
}

void PlugSaveDialog::submit ()
{
	// The handler may close the dialog: it stays whole until the call returns.
	SharedPointer<PlugSaveDialog> keep (this);
	if (onSave)
		onSave (entry->getText (), askingToReplace);
}

void PlugSaveDialog::textEditCommit (CTextEdit*)
{
	submit ();
}

void PlugSaveDialog::textEditCancel (CTextEdit*)
{
	SharedPointer<PlugSaveDialog> keep (this);
	if (onCancel)
		onCancel ();
}

// Tab has nowhere to go: the buttons take no keys.
void PlugSaveDialog::textEditTab (CTextEdit*, int)
{}

// A changed name is a new question: what was said about the old one goes.
void PlugSaveDialog::textEditChanged (CTextEdit*)
{
	setAsking (false);
	message->setText ("");
}

// The buttons act when pressed and spring back.
void PlugSaveDialog::valueChanged (CControl* control)
{
	auto button = dynamic_cast<COnOffButton*> (control);
	if (!button || !button->isOn ())
		return;
	button->setValue (button->getMin ());
	SharedPointer<PlugSaveDialog> keep (this);
	if (button == confirm)
		submit ();
	else if (button == cancel && onCancel)
		onCancel ();
}

} // namespace Vst
} // namespace Steinberg
