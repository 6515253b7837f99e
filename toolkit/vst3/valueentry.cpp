/*
 * Lets the user type a parameter's value over a bound value display. One CTextEdit is reused: as
 * the frame's mouse observer the entry moves it into a clicked display's container; as its
 * text-edit listener the entry commits, cancels or moves on Tab; and as a view listener it closes
 * the field when the field loses the focus or its display is removed or deleted. read checks a
 * text twice: the controller's own parsing gives the value, and a local ASCII reading checks the
 * unit and the range. commit sends the result as one begin/perform/end gesture. A timer driven by
 * pointer moves shows a one-time hint label in the frame.
 */
#include "valueentry.h"

#include "../uidescription/iuidescription.h"
#include "parameterbinding.h"

#include "public.sdk/source/vst/vsteditcontroller.h"
#include "qxnumbers.h"

#include <algorithm>
#include <cctype>

namespace VSTGUI {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// A value on the range's edge, typed as printed, may land a rounding error outside it.
constexpr double kRangeTolerance = 1e-9;

// Only space and tab count as blanks, so any other whitespace after the number fails the unit
// check.
bool isBlank (char32_t c)
{
	return c == U' ' || c == U'\t';
}

// The text after the number: nothing, or the unit (any letter case), blanks around either allowed.
bool isUnitOrNothing (const std::u32string& rest, const char16* units)
{
	size_t from = 0;
	size_t to = rest.size ();
	while (from < to && isBlank (rest[from]))
		++from;
	while (to > from && isBlank (rest[to - 1]))
		--to;
	// A number with nothing after it is accepted even when the parameter has no unit.
	if (from == to)
		return true;
	size_t length = 0;
	// units is a zero-terminated char16 string; when it is null or empty, only a bare number
	// passes.
	while (units && units[length])
		++length;
	if (length == 0 || to - from != length)
		return false;
	for (size_t i = 0; i < length; ++i)
	{
		const char32_t typed = rest[from + i];
		const char32_t unit = units[i];
		// tolower is applied only to ASCII code points, so any non-ASCII character on either side
		// refuses the text.
		if (typed >= 0x80 || unit >= 0x80 ||
		    std::tolower (static_cast<int> (typed)) != std::tolower (static_cast<int> (unit)))
			return false;
	}
	return true;
}

} // namespace

// The field is adopted with its creation reference (false), so the SharedPointer is its only owner
// here.
ValueEntry::ValueEntry (EditController* c, CFrame* f, const ParameterBinding& b, const IUIDescription* description)
: controller (c), frame (f), binding (b), field (new CTextEdit (CRect ()), false)
{
	CColor color;
	if (description && description->getColor ("accent", color))
	{
		hintFrameColor = color;
		field->setFrameColor (color);
		// The selection uses the accent colour at alpha 0x70 so the selected text stays readable.
		field->setSelectionColor (CColor (color.red, color.green, color.blue, 0x70));
	}
	if (description && description->getColor ("clip", color))
		field->setRefusalColor (color);
	field->setListener (this);
	field->registerViewListener (this);
	frame->registerMouseObserver (this);
}

ValueEntry::~ValueEntry () noexcept
{
	// The hint timer's callback captures this, so the hint goes and the timer stops before
	// anything else is torn down.
	hideHint ();
	if (hintTimer)
		hintTimer->stop ();
	close ();
	frame->unregisterMouseObserver (this);
	field->unregisterViewListener (this);
	field->setListener (nullptr);
}

bool ValueEntry::isTypeable (CParamDisplay* candidate) const
{
	// Text labels are excluded, which also keeps the hint label from ever being typeable.
	return candidate && !dynamic_cast<CTextLabel*> (candidate) && candidate->isVisible () &&
	       candidate->getMouseEnabled () && candidate->isAttached () && binding.isBound (candidate);
}

std::vector<CParamDisplay*> ValueEntry::getDisplays () const
{
	std::vector<CParamDisplay*> all;
	// A deep collection in view-tree order; this order is the Tab order.
	frame->getChildViewsOfType<CParamDisplay> (all, true);
	all.erase (std::remove_if (all.begin (), all.end (), [this] (CParamDisplay* d) { return !isTypeable (d); }),
	           all.end ());
	return all;
}

bool ValueEntry::open (CParamDisplay* target)
{
	if (!isTypeable (target))
		return false;
	// The single field may sit over another display; closing first unregisters from that display
	// and takes the field out of its container.
	close ();
	CViewContainer* container = target->getParentContainer ();
	if (!container)
		return false;
	field->setViewSize (target->getViewSize (), false);
	field->setFont (target->getFont ());
	field->setFontColor (target->getFontColor ());
	field->setBackColor (target->getBackColor ());
	field->setRoundRectRadius ((target->getStyle () & CParamDisplay::kRoundRectStyle) ? target->getRoundRectRadius ()
	                                                                                  : 0.);
	shownText = target->getDisplayString ();
	field->setText (shownText);
	// The container takes a reference that removeView releases; if addView fails, forget drops
	// that reference again.
	field->remember (); // the container's reference
	if (!container->addView (field))
	{
		field->forget ();
		return false;
	}
	display = target;
	display->registerViewListener (this);
	// Once a field has been opened, the hint is never shown again.
	hintDone = true; // found out already
	hideHint ();
	field->invalid ();
	// The focus goes to the field only after it is in the tree; losing it later comes back through
	// viewLostFocus.
	frame->setFocusView (field);
	return true;
}

void ValueEntry::close ()
{
	if (!display)
		return;
	display->unregisterViewListener (this);
	// display is cleared before removeView, so the re-entrant close caused by the focus loss
	// returns at once.
	display = nullptr;
	// Leaving the tree takes the focus from the field, which comes back here and finds it closed.
	if (CViewContainer* container = field->getParentContainer ())
		container->removeView (field, true);
}

ValueEntry::Reading ValueEntry::read (ParamID id, const std::u32string& text, double& normalised) const
{
	// The parameter's own reading gives the value ...
	std::basic_string<char16> text16;
	// At most 127 code points are passed, and characters outside the BMP become U+FFFD.
	for (char32_t c : text.substr (0, 127))
		text16 += static_cast<char16> (c < 0x10000 ? c : 0xfffd);
	ParamValue value = 0.;
	// The controller's value is already clamped, so it cannot reveal on its own whether the typed
	// number was out of range.
	if (controller->getParamValueByString (id, const_cast<char16*> (text16.c_str ()), value) != kResultOk)
		return Reading::notANumber;

	// ... which a parameter clamps into its range: whether the number was inside is asked of the
	// number itself, read alike (blanks, then an ASCII number with a decimal point or comma).
	size_t start = 0;
	while (start < text.size () && isBlank (text[start]))
		++start;
	std::string ascii;
	// Copying stops at the first non-ASCII character; from there on, the text must be the unit.
	for (size_t i = start; i < text.size () && text[i] < 0x80; ++i)
		ascii += static_cast<char> (text[i]);
	double plain = 0.;
	size_t used = 0;
	if (!QXNumbers::readLeading (ascii, plain, used, QXNumbers::DecimalMark::pointOrComma))
		return Reading::notANumber;
	ParameterInfo info {};
	const Parameter* parameter = controller->getParameterObject (id);
	if (parameter)
		info = parameter->getInfo ();
	// For "2 dB", plain is 2, used is 1 and the rest " dB" is compared with the unit.
	if (!isUnitOrNothing (text.substr (start + used), parameter ? info.units : nullptr))
		return Reading::notANumber;
	// The unclamped plain number is normalised; a result such as 1.25 lies past 1 + 1e-9 and is
	// refused as out of range.
	const double unclamped = controller->plainParamToNormalized (id, plain);
	if (!(unclamped >= -kRangeTolerance && unclamped <= 1. + kRangeTolerance))
		return Reading::outOfRange;
	// The value returned is the controller's own reading, not the locally read number.
	normalised = value;
	return Reading::value;
}

bool ValueEntry::commit ()
{
	if (!display)
		return false;
	// The tag serves as the parameter ID because the binding binds controls by tag.
	const auto id = static_cast<ParamID> (display->getTag ());
	double normalised = 0.;
	if (read (id, field->getCodePoints (), normalised) != Reading::value)
	{
		// A refusal leaves the field open with its text so the user can correct it.
		field->refuse ();
		return false;
	}
	// One gesture, as a host records a typed value; the parameter's dependents (the display and
	// the slider) follow the controller's value.
	controller->beginEdit (id);
	controller->setParamNormalized (id, normalised);
	// performEdit sends the value the controller holds after setParamNormalized, that is, after
	// the parameter's own clamping.
	controller->performEdit (id, controller->getParamNormalized (id));
	controller->endEdit (id);
	close ();
	return true;
}

CParamDisplay* ValueEntry::typeableAt (const CPoint& where) const
{
	// Only the topmost view counts, so a display covered by another view cannot be opened.
	auto target = dynamic_cast<CParamDisplay*> (frame->getViewAt (where, true));
	return isTypeable (target) ? target : nullptr;
}

void ValueEntry::onMouseMoved (CFrame*, const CPoint& where, const CButtonState& buttons)
{
	// Once the hint has been shown and has gone, or a field has been opened, pointer moves are
	// ignored.
	if (hintDone && !getHint ())
		return;
	// While a field is open, nothing counts as hovered.
	CParamDisplay* target = display ? nullptr : typeableAt (where);
	if (target == hovered)
		return;
	hovered = target;
	if (getHint ())
	{
		hideHint ();
		return;
	}
	// Created lazily and not started; it starts only when the pointer rests on a display.
	if (!hintTimer)
		hintTimer = SharedPointer<CVSTGUITimer> (
		    new CVSTGUITimer ([this] (CVSTGUITimer*) { onHintTimer (); }, kHintDelayMs, false), false);
	if (hovered)
	{
		// Each newly hovered display restarts the full delay.
		hintTimer->setFireTime (kHintDelayMs);
		hintTimer->start ();
	}
	else
		hintTimer->stop ();
}

void ValueEntry::onHintTimer ()
{
	// The timer is used as a one-shot: the first firing shows the hint, the second hides it.
	hintTimer->stop ();
	if (getHint ())
		hideHint ();
	else if (!hintDone && hovered && !display && isTypeable (hovered))
	{
		showHint ();
		hintTimer->setFireTime (kHintShowMs);
		hintTimer->start ();
	}
}

// Above the display, centred on it and kept inside the frame; in the frame itself, so that no
// panel cuts it off.
void ValueEntry::showHint ()
{
	// Marked done before addView, so even a failed show counts as the one showing.
	hintDone = true;
	CRect box = hovered->getViewSize ();
	CPoint origin (box.left, box.top);
	hovered->localToFrame (origin);
	// Moves the box into frame coordinates: a display at (10,20) in a container at frame (100,200)
	// ends up at (110,220).
	box.offset (origin.x - box.left, origin.y - box.top);
	const CCoord width = 112.;
	const CCoord height = box.getHeight () + 2.;
	CCoord left = box.getCenter ().x - width / 2.;
	// Keeps a 2-pixel margin: in a frame 400 wide, a centre at 390 gives left 334, which is
	// clamped to 286.
	left = std::max (2., std::min (left, frame->getWidth () - width - 2.));
	const CRect rect (left, box.top - height - 3., left + width, box.top - 3.);
	hint = SharedPointer<CTextLabel> (new CTextLabel (rect, kHintText), false);
	hint->setFont (hovered->getFont ());
	hint->setFontColor (hovered->getFontColor ());
	hint->setBackColor (hovered->getBackColor ());
	hint->setFrameColor (hintFrameColor);
	hint->setStyle (CParamDisplay::kRoundRectStyle);
	hint->setRoundRectRadius (3.);
	hint->setMouseEnabled (false);
	hint->remember (); // the frame's reference
	if (!frame->addView (hint))
		hint->forget ();
}

void ValueEntry::hideHint ()
{
	// removeView with true releases the reference the frame took in showHint.
	if (hint && hint->isAttached ())
		frame->removeView (hint, true);
	hint = nullptr;
}

CMouseEventResult ValueEntry::onMouseDown (CFrame*, const CPoint& where, const CButtonState& buttons)
{
	hideHint ();
	hovered = nullptr;
	if (hintTimer)
		hintTimer->stop ();
	if (display)
	{
		CPoint local (where);
		field->frameToLocal (local);
		if (field->getViewSize ().pointInside (local))
			return kMouseEventNotHandled; // the field's own: caret and selection
		// A press outside the field closes it, and the same press may then open another display.
		close ();
	}
	// Alt-click stays what the controls make of it; other modifiers open the field as well.
	if (!buttons.isLeftButton () || (buttons.getModifierState () & kAlt))
		return kMouseEventNotHandled;
	CParamDisplay* target = typeableAt (where);
	return target && open (target) ? kMouseEventHandled : kMouseEventNotHandled;
}

void ValueEntry::textEditCommit (CTextEdit*)
{
	commit ();
}

void ValueEntry::textEditCancel (CTextEdit*)
{
	close ();
}

void ValueEntry::textEditTab (CTextEdit*, int direction)
{
	if (!display)
		return;
	CParamDisplay* from = display;
	// An unchanged text is not committed, so Tab alone never sends an edit.
	if (field->getText () != shownText && !commit ())
		return; // refused: the field stays for a correction
	const auto all = getDisplays ();
	auto it = std::find (all.begin (), all.end (), from);
	// The display may have stopped being typeable after the commit; the field then just closes.
	if (it == all.end ())
	{
		close ();
		return;
	}
	const auto count = static_cast<ptrdiff_t> (all.size ());
	// Wraps both ways: with 5 displays, index 0 backwards gives (0+4)%5 = 4, and index 4 forwards
	// gives 5%5 = 0.
	const ptrdiff_t next = ((it - all.begin ()) + (direction < 0 ? count - 1 : 1)) % count;
	open (all[static_cast<size_t> (next)]);
}

void ValueEntry::viewLostFocus (CView* view)
{
	if (view == field.get ())
		close ();
}

void ValueEntry::viewRemoved (CView* view)
{
	if (view == display)
		close ();
}

void ValueEntry::viewWillDelete (CView* view)
{
	if (view == display)
		close ();
}

} // namespace VSTGUI
