#include "uiviewfactory.h"

#include "../lib/controls/cbuttons.h"
#include "../lib/controls/cparamdisplay.h"
#include "../lib/controls/cslider.h"
#include "../lib/cscaleview.h"
#include "../lib/cviewcontainer.h"
#include "uidescription.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace VSTGUI {
namespace UIViewFactory {
namespace {

//------------------------------------------------------------------------------------------------
// Value parsing
//------------------------------------------------------------------------------------------------
std::string trim (const std::string& s)
{
	size_t b = s.find_first_not_of (" \t\r\n");
	if (b == std::string::npos)
		return {};
	size_t e = s.find_last_not_of (" \t\r\n");
	return s.substr (b, e - b + 1);
}

bool parseNumber (const std::string& text, double& value)
{
	std::string t = trim (text);
	if (t.empty ())
		return false;
	char* end = nullptr;
	errno = 0;
	double v = std::strtod (t.c_str (), &end);
	if (end != t.c_str () + t.size () || errno == ERANGE || !std::isfinite (v))
		return false;
	value = v;
	return true;
}

bool parseNumberList (const std::string& text, std::vector<double>& values)
{
	values.clear ();
	size_t start = 0;
	for (;;)
	{
		size_t comma = text.find (',', start);
		double v;
		if (!parseNumber (text.substr (start, comma == std::string::npos ? std::string::npos : comma - start), v))
			return false;
		values.push_back (v);
		if (comma == std::string::npos)
			return true;
		start = comma + 1;
	}
}

bool parsePoint (const std::string& text, CPoint& p)
{
	std::vector<double> v;
	if (!parseNumberList (text, v) || v.size () != 2)
		return false;
	p = CPoint (v[0], v[1]);
	return true;
}

bool isTrue (const std::string& text)
{
	return text == "true";
}

std::string formatNumber (double v)
{
	char buffer[64];
	std::snprintf (buffer, sizeof (buffer), "%g", v);
	return buffer;
}

std::string formatPoint (const CPoint& p)
{
	return formatNumber (p.x) + ", " + formatNumber (p.y);
}

const char* boolText (bool b)
{
	return b ? "true" : "false";
}

//------------------------------------------------------------------------------------------------
// Attribute tables
//------------------------------------------------------------------------------------------------
struct Context
{
	const UIDescription& description;
	std::string& error;
	const std::string& name;
	const std::string& value;

	bool fail (const char* what) const
	{
		error = "bad value '" + value + "' for attribute '" + name + "': " + what;
		return false;
	}
	bool number (double& v) const { return parseNumber (value, v) || fail ("expected a number"); }
	bool point (CPoint& p) const { return parsePoint (value, p) || fail ("expected two numbers 'x, y'"); }
	bool color (CColor& c) const
	{
		return description.resolveColor (value, c) || fail ("expected a colour name or '#RRGGBB[AA]'");
	}
	bool font (CFontRef& f) const
	{
		f = description.resolveFont (value);
		return f != nullptr || fail ("no font of that name");
	}
	bool bitmap (CBitmap*& b) const
	{
		b = description.getBitmap (value.c_str ());
		return b != nullptr || fail ("no bitmap of that name");
	}
};

using Apply = std::function<bool (CView*, const Context&)>;
using Get = std::function<bool (CView*, const UIDescription&, std::string&)>;

struct AttributeDef
{
	std::string name;
	Apply apply;
	Get get;
	std::vector<std::string> listValues;
};

struct ClassDef
{
	std::string parent;
	std::function<CView* (const CRect&)> create;
	std::vector<AttributeDef> attributes;
};

template <class T, class F>
Apply on (F f)
{
	return [f] (CView* v, const Context& c) {
		if (auto t = dynamic_cast<T*> (v))
			return f (t, c);
		return true;
	};
}

template <class T, class F>
Get read (F f)
{
	return [f] (CView* v, const UIDescription& d, std::string& out) {
		if (auto t = dynamic_cast<T*> (v))
		{
			out = f (t, d);
			return true;
		}
		return false;
	};
}

template <class T>
AttributeDef colorAttr (const char* name, void (T::*set) (const CColor&), const CColor& (T::*getter) () const)
{
	return {name,
	        on<T> ([set] (T* t, const Context& c) {
		        CColor col;
		        if (!c.color (col))
			        return false;
		        (t->*set) (col);
		        return true;
	        }),
	        read<T> ([getter] (T* t, const UIDescription&) { return colorToString ((t->*getter) ()); }),
	        {}};
}

template <class T>
AttributeDef numberAttr (const char* name, std::function<void (T*, double)> set, std::function<double (T*)> getter,
                         bool positive = false)
{
	return {name,
	        on<T> ([set, positive] (T* t, const Context& c) {
		        double v;
		        if (!c.number (v))
			        return false;
		        if (positive && !(v > 0.))
			        return c.fail ("expected a number above zero");
		        set (t, v);
		        return true;
	        }),
	        read<T> ([getter] (T* t, const UIDescription&) { return formatNumber (getter (t)); }),
	        {}};
}

template <class T>
AttributeDef fontAttr (const char* name)
{
	return {name,
	        on<T> ([] (T* t, const Context& c) {
		        CFontRef f;
		        if (!c.font (f))
			        return false;
		        t->setFont (f);
		        return true;
	        }),
	        nullptr,
	        {}};
}

template <class T>
AttributeDef styleBitAttr (const char* name, int32_t bit)
{
	return {name,
	        on<T> ([bit] (T* t, const Context& c) {
		        int32_t s = t->getStyle ();
		        t->setStyle (isTrue (c.value) ? (s | bit) : (s & ~bit));
		        return true;
	        }),
	        read<T> ([bit] (T* t, const UIDescription&) { return std::string (boolText ((t->getStyle () & bit) != 0)); }),
	        {}};
}

AttributeDef drawStyleAttr (const char* name, int32_t bit)
{
	return {name,
	        on<CSlider> ([bit] (CSlider* t, const Context& c) {
		        int32_t s = t->getDrawStyle ();
		        t->setDrawStyle (isTrue (c.value) ? (s | bit) : (s & ~bit));
		        return true;
	        }),
	        read<CSlider> ([bit] (CSlider* t, const UIDescription&) {
		        return std::string (boolText ((t->getDrawStyle () & bit) != 0));
	        }),
	        {}};
}

const std::vector<std::string>& alignmentStrings ()
{
	static const std::vector<std::string> s {"left", "center", "right"};
	return s;
}

std::map<std::string, ClassDef> makeClasses ()
{
	std::map<std::string, ClassDef> classes;

	classes["CView"] = {
	    "",
	    [] (const CRect& r) { return new CView (r); },
	    {
	        {"transparent", on<CView> ([] (CView* v, const Context& c) { v->setTransparency (isTrue (c.value)); return true; }),
	         read<CView> ([] (CView* v, const UIDescription&) { return std::string (boolText (v->getTransparency ())); }), {}},
	        {"mouse-enabled", on<CView> ([] (CView* v, const Context& c) { v->setMouseEnabled (isTrue (c.value)); return true; }),
	         read<CView> ([] (CView* v, const UIDescription&) { return std::string (boolText (v->getMouseEnabled ())); }), {}},
	        {"visible", on<CView> ([] (CView* v, const Context& c) { v->setVisible (isTrue (c.value)); return true; }),
	         read<CView> ([] (CView* v, const UIDescription&) { return std::string (boolText (v->isVisible ())); }), {}},
	        {"bitmap", on<CView> ([] (CView* v, const Context& c) {
		         CBitmap* b;
		         if (!c.bitmap (b))
			         return false;
		         v->setBackground (b);
		         return true;
	         }), nullptr, {}},
	    }};

	classes["CViewContainer"] = {
	    "CView",
	    [] (const CRect& r) { return new CViewContainer (r); },
	    {colorAttr<CViewContainer> ("background-color", &CViewContainer::setBackgroundColor, &CViewContainer::getBackgroundColor)}};

	classes["CControl"] = {
	    "CView",
	    nullptr,
	    {
	        numberAttr<CControl> ("min-value", [] (CControl* t, double v) { t->setMin (static_cast<float> (v)); }, [] (CControl* t) { return t->getMin (); }),
	        numberAttr<CControl> ("max-value", [] (CControl* t, double v) { t->setMax (static_cast<float> (v)); }, [] (CControl* t) { return t->getMax (); }),
	        // The default value is also the control's starting value.
	        numberAttr<CControl> ("default-value",
	                              [] (CControl* t, double v) {
		                              t->setDefaultValue (static_cast<float> (v));
		                              t->setValue (static_cast<float> (v));
	                              },
	                              [] (CControl* t) { return t->getDefaultValue (); }),
	        numberAttr<CControl> ("wheel-inc-value", [] (CControl* t, double v) { t->setWheelInc (static_cast<float> (v)); }, [] (CControl* t) { return t->getWheelInc (); }),
	    }};

	classes["CParamDisplay"] = {
	    "CControl",
	    [] (const CRect& r) { return new CParamDisplay (r); },
	    {
	        fontAttr<CParamDisplay> ("font"),
	        colorAttr<CParamDisplay> ("font-color", &CParamDisplay::setFontColor, &CParamDisplay::getFontColor),
	        colorAttr<CParamDisplay> ("back-color", &CParamDisplay::setBackColor, &CParamDisplay::getBackColor),
	        colorAttr<CParamDisplay> ("frame-color", &CParamDisplay::setFrameColor, &CParamDisplay::getFrameColor),
	        {"text-alignment", on<CParamDisplay> ([] (CParamDisplay* t, const Context& c) {
		         const auto& s = alignmentStrings ();
		         for (size_t i = 0; i < s.size (); ++i)
			         if (s[i] == c.value)
			         {
				         t->setHoriAlign (static_cast<CHoriTxtAlign> (i));
				         return true;
			         }
		         return c.fail ("expected left, center or right");
	         }),
	         read<CParamDisplay> ([] (CParamDisplay* t, const UIDescription&) { return alignmentStrings ()[static_cast<size_t> (t->getHoriAlign ())]; }),
	         alignmentStrings ()},
	        styleBitAttr<CParamDisplay> ("style-no-frame", CParamDisplay::kNoFrame),
	        styleBitAttr<CParamDisplay> ("style-round-rect", CParamDisplay::kRoundRectStyle),
	        styleBitAttr<CParamDisplay> ("style-no-text", CParamDisplay::kNoTextStyle),
	        numberAttr<CParamDisplay> ("round-rect-radius", [] (CParamDisplay* t, double v) { t->setRoundRectRadius (v); }, [] (CParamDisplay* t) { return t->getRoundRectRadius (); }),
	        numberAttr<CParamDisplay> ("frame-width", [] (CParamDisplay* t, double v) { t->setFrameWidth (v); }, [] (CParamDisplay* t) { return t->getFrameWidth (); }),
	        numberAttr<CParamDisplay> ("value-precision", [] (CParamDisplay* t, double v) { t->setPrecision (static_cast<int32_t> (v)); }, [] (CParamDisplay* t) { return t->getPrecision (); }),
	        {"text-inset", on<CParamDisplay> ([] (CParamDisplay* t, const Context& c) {
		         CPoint p;
		         if (!c.point (p))
			         return false;
		         t->setTextInset (p);
		         return true;
	         }),
	         read<CParamDisplay> ([] (CParamDisplay* t, const UIDescription&) { return formatPoint (t->getTextInset ()); }), {}},
	    }};

	classes["CTextLabel"] = {
	    "CParamDisplay",
	    [] (const CRect& r) { return new CTextLabel (r); },
	    {{"title", on<CTextLabel> ([] (CTextLabel* t, const Context& c) { t->setText (c.value); return true; }),
	      read<CTextLabel> ([] (CTextLabel* t, const UIDescription&) { return t->getText (); }), {}}}};

	classes["CSlider"] = {
	    "CControl",
	    [] (const CRect& r) { return new CSlider (r); },
	    {
	        {"orientation", on<CSlider> ([] (CSlider* t, const Context& c) {
		         bool far = t->isZeroAtFarEnd ();
		         bool vertical = c.value == "vertical";
		         t->setStyle ((vertical ? CSliderBase::kVertical : CSliderBase::kHorizontal) |
		                      (far ? (vertical ? CSliderBase::kTop : CSliderBase::kRight) : 0));
		         return true;
	         }),
	         read<CSlider> ([] (CSlider* t, const UIDescription&) { return std::string (t->isStyleHorizontal () ? "horizontal" : "vertical"); }),
	         {"horizontal", "vertical"}},
	        {"reverse-orientation", on<CSlider> ([] (CSlider* t, const Context& c) {
		         bool horizontal = t->isStyleHorizontal ();
		         int32_t s = horizontal ? CSliderBase::kHorizontal : CSliderBase::kVertical;
		         if (isTrue (c.value))
			         s |= horizontal ? CSliderBase::kRight : CSliderBase::kTop;
		         t->setStyle (s);
		         return true;
	         }),
	         read<CSlider> ([] (CSlider* t, const UIDescription&) { return std::string (boolText (t->isZeroAtFarEnd ())); }), {}},
	        // The older boolean comes before "mode", so that "mode" wins.
	        {"free-click", on<CSlider> ([] (CSlider* t, const Context& c) {
		         t->setSliderMode (isTrue (c.value) ? CSliderMode::FreeClick : CSliderMode::Touch);
		         return true;
	         }),
	         read<CSlider> ([] (CSlider* t, const UIDescription&) { return std::string (boolText (t->getSliderMode () == CSliderMode::FreeClick)); }), {}},
	        {"mode", on<CSlider> ([] (CSlider* t, const Context& c) {
		         CSliderMode m = t->getSliderMode ();
		         if (sliderModeFromString (c.value, m))
			         t->setSliderMode (m);
		         return true;
	         }),
	         read<CSlider> ([] (CSlider* t, const UIDescription&) { return std::string (sliderModeToString (t->getSliderMode ())); }),
	         getSliderModeStrings ()},
	        numberAttr<CSlider> ("zoom-factor", [] (CSlider* t, double v) { t->setZoomFactor (static_cast<float> (v)); }, [] (CSlider* t) { return t->getZoomFactor (); }, true),
	        {"handle-offset", on<CSlider> ([] (CSlider* t, const Context& c) {
		         CPoint p;
		         if (!c.point (p))
			         return false;
		         t->setOffsetHandle (p);
		         return true;
	         }),
	         read<CSlider> ([] (CSlider* t, const UIDescription&) { return formatPoint (t->getOffsetHandle ()); }), {}},
	        {"handle-bitmap", on<CSlider> ([] (CSlider* t, const Context& c) {
		         CBitmap* b;
		         if (!c.bitmap (b))
			         return false;
		         t->setHandle (b);
		         return true;
	         }), nullptr, {}},
	        {"handle-size", on<CSlider> ([] (CSlider* t, const Context& c) {
		         CPoint p;
		         if (!c.point (p))
			         return false;
		         if (p.x <= 0. || p.y <= 0.)
			         return c.fail ("expected a width and a height above zero");
		         t->setHandleSize (p.x, p.y);
		         return true;
	         }),
	         read<CSlider> ([] (CSlider* t, const UIDescription&) { return formatPoint (t->getHandleSize ()); }), {}},
	        drawStyleAttr ("draw-frame", CSlider::kDrawFrame),
	        drawStyleAttr ("draw-back", CSlider::kDrawBack),
	        drawStyleAttr ("draw-value", CSlider::kDrawValue),
	        drawStyleAttr ("draw-value-from-center", CSlider::kDrawValueFromCenter),
	        drawStyleAttr ("draw-value-inverted", CSlider::kDrawInverted),
	        drawStyleAttr ("draw-handle", CSlider::kDrawHandle),
	        numberAttr<CSlider> ("frame-width", [] (CSlider* t, double v) { t->setFrameWidth (v); }, [] (CSlider* t) { return t->getFrameWidth (); }),
	        colorAttr<CSlider> ("frame-color", &CSlider::setFrameColor, &CSlider::getFrameColor),
	        colorAttr<CSlider> ("back-color", &CSlider::setBackColor, &CSlider::getBackColor),
	        colorAttr<CSlider> ("value-color", &CSlider::setValueColor, &CSlider::getValueColor),
	        colorAttr<CSlider> ("handle-color", &CSlider::setHandleColor, &CSlider::getHandleColor),
	        colorAttr<CSlider> ("handle-line-color", &CSlider::setHandleLineColor, &CSlider::getHandleLineColor),
	        numberAttr<CSlider> ("track-width", [] (CSlider* t, double v) { t->setTrackWidth (v); }, [] (CSlider* t) { return t->getTrackWidth (); }),
	        numberAttr<CSlider> ("round-rect-radius", [] (CSlider* t, double v) { t->setRoundRectRadius (v); }, [] (CSlider* t) { return t->getRoundRectRadius (); }),
	    }};

	classes["COnOffButton"] = {
	    "CControl",
	    [] (const CRect& r) { return new COnOffButton (r); },
	    {
	        {"title", on<COnOffButton> ([] (COnOffButton* t, const Context& c) { t->setTitle (c.value); return true; }),
	         read<COnOffButton> ([] (COnOffButton* t, const UIDescription&) { return t->getTitle (); }), {}},
	        fontAttr<COnOffButton> ("font"),
	        colorAttr<COnOffButton> ("font-color", &COnOffButton::setFontColor, &COnOffButton::getFontColor),
	        colorAttr<COnOffButton> ("on-font-color", &COnOffButton::setOnFontColor, &COnOffButton::getOnFontColor),
	        colorAttr<COnOffButton> ("back-color", &COnOffButton::setBackColor, &COnOffButton::getBackColor),
	        colorAttr<COnOffButton> ("on-color", &COnOffButton::setOnColor, &COnOffButton::getOnColor),
	        colorAttr<COnOffButton> ("frame-color", &COnOffButton::setFrameColor, &COnOffButton::getFrameColor),
	        numberAttr<COnOffButton> ("round-rect-radius", [] (COnOffButton* t, double v) { t->setRoundRectRadius (v); }, [] (COnOffButton* t) { return t->getRoundRectRadius (); }),
	    }};

	classes["CScaleView"] = {
	    "CView",
	    [] (const CRect& r) { return new CScaleView (r); },
	    {
	        numberAttr<CScaleView> ("scale-min", [] (CScaleView* t, double v) { t->setRange (v, t->getMaxValue ()); }, [] (CScaleView* t) { return t->getMinValue (); }),
	        numberAttr<CScaleView> ("scale-max", [] (CScaleView* t, double v) { t->setRange (t->getMinValue (), v); }, [] (CScaleView* t) { return t->getMaxValue (); }),
	        {"scale-values", on<CScaleView> ([] (CScaleView* t, const Context& c) {
		         std::vector<double> values;
		         if (!parseNumberList (c.value, values))
			         return c.fail ("expected numbers separated by commas");
		         t->setLineValues (values);
		         return true;
	         }), nullptr, {}},
	        {"scale-inset", on<CScaleView> ([] (CScaleView* t, const Context& c) {
		         CPoint p;
		         if (!c.point (p))
			         return false;
		         t->setInset (p.x, p.y);
		         return true;
	         }),
	         read<CScaleView> ([] (CScaleView* t, const UIDescription&) { return formatPoint ({t->getInsetTop (), t->getInsetBottom ()}); }), {}},
	        {"label-side", on<CScaleView> ([] (CScaleView* t, const Context& c) {
		         static const std::map<std::string, int32_t> sides {
		             {"none", CScaleView::kLabelNone}, {"left", CScaleView::kLabelLeft},
		             {"right", CScaleView::kLabelRight}, {"both", CScaleView::kLabelLeft | CScaleView::kLabelRight}};
		         auto it = sides.find (c.value);
		         if (it == sides.end ())
			         return c.fail ("expected none, left, right or both");
		         t->setLabelSide (it->second);
		         return true;
	         }), nullptr, {"none", "left", "right", "both"}},
	        numberAttr<CScaleView> ("label-width", [] (CScaleView* t, double v) { t->setLabelWidth (v); }, [] (CScaleView* t) { return t->getLabelWidth (); }),
	        {"label-suffix", on<CScaleView> ([] (CScaleView* t, const Context& c) { t->setLabelSuffix (c.value); return true; }),
	         read<CScaleView> ([] (CScaleView* t, const UIDescription&) { return t->getLabelSuffix (); }), {}},
	        colorAttr<CScaleView> ("line-color", &CScaleView::setLineColor, &CScaleView::getLineColor),
	        colorAttr<CScaleView> ("zero-line-color", &CScaleView::setZeroLineColor, &CScaleView::getZeroLineColor),
	        colorAttr<CScaleView> ("font-color", &CScaleView::setFontColor, &CScaleView::getFontColor),
	        fontAttr<CScaleView> ("font"),
	        numberAttr<CScaleView> ("line-width", [] (CScaleView* t, double v) { t->setLineWidth (v); }, [] (CScaleView* t) { return t->getLineWidth (); }),
	    }};
	return classes;
}

const std::map<std::string, ClassDef>& classes ()
{
	static const std::map<std::string, ClassDef> c = makeClasses ();
	return c;
}

// The attributes that the loader itself handles, and common ones that are accepted and ignored.
const std::set<std::string>& loaderAttributes ()
{
	static const std::set<std::string> s {"class", "origin", "size", "sub-controller", "control-tag",
	                                      "custom-view-name", "name", "autosize", "tooltip", "wants-focus", "opacity"};
	return s;
}

// The class and its ancestors, base first.
std::vector<const ClassDef*> lineage (const std::string& className)
{
	std::vector<const ClassDef*> chain;
	std::string name = className;
	while (!name.empty ())
	{
		auto it = classes ().find (name);
		if (it == classes ().end ())
			break;
		chain.insert (chain.begin (), &it->second);
		name = it->second.parent;
	}
	return chain;
}

// The most derived known class of a view.
std::string classOf (CView* view)
{
	if (dynamic_cast<CTextLabel*> (view))
		return "CTextLabel";
	if (dynamic_cast<CParamDisplay*> (view))
		return "CParamDisplay";
	if (dynamic_cast<CSlider*> (view))
		return "CSlider";
	if (dynamic_cast<COnOffButton*> (view))
		return "COnOffButton";
	if (dynamic_cast<CControl*> (view))
		return "CControl";
	if (dynamic_cast<CScaleView*> (view))
		return "CScaleView";
	if (dynamic_cast<CViewContainer*> (view))
		return "CViewContainer";
	return "CView";
}

} // namespace

bool isKnownClass (const std::string& className)
{
	auto it = classes ().find (className);
	return it != classes ().end () && it->second.create;
}

std::vector<std::string> getClassNames ()
{
	std::vector<std::string> names;
	for (auto& c : classes ())
		if (c.second.create)
			names.push_back (c.first);
	return names;
}

CView* createView (const std::string& className, const CRect& size)
{
	auto it = classes ().find (className);
	if (it == classes ().end () || !it->second.create)
		return nullptr;
	return it->second.create (size);
}

bool applyAttributes (CView* view, const UIAttributes& attributes, const UIDescription& description, std::string& error)
{
	auto chain = lineage (classOf (view));
	std::set<std::string> known;
	for (const ClassDef* c : chain)
		for (const AttributeDef& a : c->attributes)
			known.insert (a.name);
	for (const auto& a : attributes)
	{
		if (!known.count (a.first) && !loaderAttributes ().count (a.first))
		{
			error = "unknown attribute '" + a.first + "' for class " + classOf (view);
			return false;
		}
	}
	// In the order of the tables (base classes first), not of the document.
	for (const ClassDef* c : chain)
	{
		for (const AttributeDef& a : c->attributes)
		{
			const std::string* value = attributes.getAttributeValue (a.name);
			if (!value)
				continue;
			Context context {description, error, a.name, *value};
			if (!a.apply (view, context))
				return false;
		}
	}
	return true;
}

bool getAttributeValue (CView* view, const std::string& attributeName, const UIDescription& description, std::string& value)
{
	if (attributeName == "origin")
	{
		value = formatPoint (view->getViewSize ().getTopLeft ());
		return true;
	}
	if (attributeName == "size")
	{
		value = formatPoint (view->getViewSize ().getSize ());
		return true;
	}
	if (attributeName == "class")
	{
		value = classOf (view);
		return true;
	}
	if (attributeName == "control-tag")
	{
		auto control = dynamic_cast<CControl*> (view);
		if (!control)
			return false;
		value = description.lookupControlTagName (control->getTag ());
		return true;
	}
	for (const ClassDef* c : lineage (classOf (view)))
		for (const AttributeDef& a : c->attributes)
			if (a.name == attributeName && a.get)
				return a.get (view, description, value);
	return false;
}

std::vector<std::string> getPossibleListValues (const std::string& className, const std::string& attributeName)
{
	for (const ClassDef* c : lineage (className))
		for (const AttributeDef& a : c->attributes)
			if (a.name == attributeName)
				return a.listValues;
	return {};
}

std::vector<std::string> getAttributeNames (const std::string& className)
{
	std::vector<std::string> names;
	for (const ClassDef* c : lineage (className))
		for (const AttributeDef& a : c->attributes)
			names.push_back (a.name);
	return names;
}

} // namespace UIViewFactory
} // namespace VSTGUI
