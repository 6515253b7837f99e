#include "source/header/plugsavedialog.h"

#include "source/header/plugpresetname.h"

#include "lib/cdrawcontext.h"

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {

void appendUtf8 (std::string& out, int32_t c)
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

PlugNameEntry::PlugNameEntry (const CRect& rect, const PlugHeaderLook& l) : CView (rect), look (l)
{}

void PlugNameEntry::setText (const std::string& utf8)
{
	text = utf8;
	invalid ();
}

int32_t PlugNameEntry::onKeyDown (VstKeyCode& key)
{
	// Return or Escape may close the dialog: the entry stays whole until the key is handled.
	SharedPointer<PlugNameEntry> keep (this);
	if (key.virt == VKEY_RETURN)
	{
		if (onReturn)
			onReturn ();
		return 1;
	}
	if (key.virt == VKEY_ESCAPE)
	{
		if (onEscape)
			onEscape ();
		return 1;
	}
	if (key.virt == VKEY_BACK)
	{
		if (text.empty ())
			return 1;
		// One code point: its continuation bytes, then its first byte.
		size_t end = text.size () - 1;
		while (end > 0 && (static_cast<unsigned char> (text[end]) & 0xc0) == 0x80)
			--end;
		text.erase (end);
	}
	else if (key.virt == VKEY_NONE && key.character >= 0x20 && key.character != 0x7f && key.character <= 0x10ffff &&
	         !(key.modifier & (MODIFIER_COMMAND | MODIFIER_ALTERNATE)))
	{
		std::string more = text;
		appendUtf8 (more, key.character);
		if (more.size () > kMaxPresetNameBytes)
			return 1;
		text = more;
	}
	else
		return -1;
	invalid ();
	if (onChange)
		onChange ();
	return 1;
}

CMouseEventResult PlugNameEntry::onMouseDown (CPoint&, const CButtonState&)
{
	return kMouseDownEventHandledButDontNeedMovedOrUpEvents; // the frame gives it the focus
}

void PlugNameEntry::draw (CDrawContext* context)
{
	context->setFillColor (look.field);
	context->drawRoundRect (size, 3., kDrawFilled);
	context->setFrameColor (look.accent);
	context->setLineWidth (1.);
	context->drawRoundRect (size, 3., kDrawStroked);
	context->setFont (look.textFont);
	context->setFontColor (look.text);
	CRect inside (size);
	inside.left += 6.;
	inside.right -= 6.;
	context->saveGlobalState ();
	context->clipRect (inside);
	// A long name shows its end, where the caret is.
	const CCoord width = context->getStringWidth (text);
	CRect line (inside);
	if (width > inside.getWidth () - 3.)
		line.left = inside.right - 3. - width;
	line.right = line.left + width + 1.;
	context->drawString (text, line, kLeftText);
	const CCoord caret = line.left + width + 1.;
	context->setFrameColor (look.text);
	context->drawLine (CPoint (caret, size.top + 5.), CPoint (caret, size.bottom - 5.));
	context->restoreGlobalState ();
	setDirty (false);
}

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

	entry = new PlugNameEntry (CRect (16., 34., kWidth - 16., 60.), look);
	entry->setText (name);
	entry->onChange = [this] () {
		setAsking (false);
		message->setText ("");
	};
	entry->onReturn = [this] () { submit (); };
	entry->onEscape = [this] () {
		if (onCancel)
			onCancel ();
	};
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
