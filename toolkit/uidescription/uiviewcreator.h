// What a UI description knows of one view class: its name and base class, how to make a view of it,
// which views are of it, and the attributes it adds to those of its base class, each with how it is
// applied and read back. Each class has its creator in viewcreators/; uiviewfactory.cpp lists them.
#pragma once

#include "../lib/cview.h"
#include "uiattributereader.h"
#include "uilimits.h"

#include <functional>
#include <string>
#include <vector>

namespace VSTGUI {

class UIDescription;

struct ViewAttribute
{
	std::string name;
	// Reads the value and sets it; a value that cannot be used is reported and changes nothing.
	std::function<void (CView*, const UIAttributeReader&)> apply;
	// The view's value as description text (null: not read back, as bitmaps and fonts).
	std::function<std::string (CView*, const UIDescription&)> get;
	// The values that a list attribute takes, in order.
	std::vector<std::string> listValues;
};

struct ViewCreator
{
	std::string className;
	std::string baseClassName;                  // empty for the root class
	std::function<CView*(const CRect&)> create; // null for a class that is only a base
	std::function<bool (CView*)> isInstance;
	std::vector<ViewAttribute> attributes;
};

// Attributes of views of class T, from its setters and getters.
template <class T>
struct AttributesOf
{
	using Apply = std::function<void (T*, const UIAttributeReader&)>;
	using Get = std::function<std::string (T*, const UIDescription&)>;

	static ViewAttribute custom (const char* name, Apply apply, Get get = nullptr,
	                             std::vector<std::string> listValues = {})
	{
		ViewAttribute a {name,
		                 [apply] (CView* v, const UIAttributeReader& r) {
			                 if (auto t = dynamic_cast<T*> (v))
				                 apply (t, r);
		                 },
		                 nullptr, std::move (listValues)};
		if (get)
			a.get = [get] (CView* v, const UIDescription& d) {
				auto t = dynamic_cast<T*> (v);
				return t ? get (t, d) : std::string ();
			};
		return a;
	}

	// A value that one of the reader's typed getters reads and the view's setter takes (a member
	// function, or a callable taking the view and the value). Not read back.
	template <class V, class Set>
	static ViewAttribute written (const char* name, bool (UIAttributeReader::*readValue) (const std::string&, V&) const,
	                              Set set)
	{
		return custom (name, [readValue, set, n = std::string (name)] (T* t, const UIAttributeReader& r) {
			V value {};
			if ((r.*readValue) (n, value))
				std::invoke (set, t, value);
		});
	}

	// As written, and read back through the view's getter and toString.
	template <class V, class Set, class Get, class ToString>
	static ViewAttribute typed (const char* name, bool (UIAttributeReader::*readValue) (const std::string&, V&) const,
	                            Set set, Get get, ToString toString)
	{
		ViewAttribute a = written (name, readValue, set);
		a.get = [get, toString] (CView* v, const UIDescription&) {
			auto t = dynamic_cast<T*> (v);
			return t ? std::string (toString (std::invoke (get, t))) : std::string ();
		};
		return a;
	}

	// A number from min to max (C: T or a base class of T that declares the setter and getter; V
	// may be narrower than double: the range keeps the conversion exact in range).
	template <class V, class C>
	static ViewAttribute number (const char* name, void (C::*set) (V), V (C::*get) () const, double min, double max)
	{
		return custom (
		    name,
		    [set, min, max, n = std::string (name)] (T* t, const UIAttributeReader& r) {
			    double value;
			    if (r.getDoubleInRange (n, value, min, max))
				    (t->*set) (static_cast<V> (value));
		    },
		    [get] (T* t, const UIDescription&) {
			    return UIAttributes::doubleToString (static_cast<double> ((t->*get) ()));
		    });
	}

	// A length: a width or a radius from 0 to the largest extent.
	template <class V, class C>
	static ViewAttribute length (const char* name, void (C::*set) (V), V (C::*get) () const)
	{
		return number (name, set, get, 0., UILimits::kMaxExtent);
	}

	static ViewAttribute boolean (const char* name, void (T::*set) (bool), bool (T::*get) () const)
	{
		return typed (name, &UIAttributeReader::getBoolean, set, get, UIAttributes::booleanToString);
	}

	static ViewAttribute color (const char* name, void (T::*set) (const CColor&), const CColor& (T::*get) () const)
	{
		return typed (name, &UIAttributeReader::getColor, set, get, colorToString);
	}

	// Two coordinates (an offset or an inset), each within the largest coordinate.
	static ViewAttribute point (const char* name, void (T::*set) (const CPoint&), const CPoint& (T::*get) () const)
	{
		return custom (
		    name,
		    [set, n = std::string (name)] (T* t, const UIAttributeReader& r) {
			    CPoint p;
			    if (r.getPointInRange (n, p, -UILimits::kMaxCoordinate, UILimits::kMaxCoordinate))
				    (t->*set) (p);
		    },
		    [get] (T* t, const UIDescription&) { return UIAttributes::pointToString ((t->*get) ()); });
	}

	// Any text is a valid value.
	static ViewAttribute text (const char* name, void (T::*set) (const std::string&),
	                           const std::string& (T::*get) () const)
	{
		return typed (name, &UIAttributeReader::getString, set, get, [] (const std::string& s) { return s; });
	}

	// One bit of a style word, as a boolean.
	static ViewAttribute flag (const char* name, void (T::*set) (int32_t), int32_t (T::*get) () const, int32_t bit)
	{
		return typed (
		    name, &UIAttributeReader::getBoolean,
		    [set, get, bit] (T* t, bool on) { (t->*set) (on ? ((t->*get) () | bit) : ((t->*get) () & ~bit)); },
		    [get, bit] (T* t) { return ((t->*get) () & bit) != 0; }, UIAttributes::booleanToString);
	}

	// Written only: the description names the font or the bitmap.
	static ViewAttribute font (const char* name) { return written (name, &UIAttributeReader::getFont, &T::setFont); }
	static ViewAttribute bitmap (const char* name, void (T::*set) (CBitmap*))
	{
		return written (name, &UIAttributeReader::getBitmap, set);
	}
};

// The creator of a class whose views are made with new T (rect).
template <class T>
ViewCreator makeViewCreator (const char* className, const char* baseClassName, std::vector<ViewAttribute> attributes)
{
	return {className, baseClassName, [] (const CRect& r) -> CView* { return new T (r); },
	        [] (CView* v) { return dynamic_cast<T*> (v) != nullptr; }, std::move (attributes)};
}

// The creator of a class that only serves as a base: the description cannot name it.
template <class T>
ViewCreator makeBaseViewCreator (const char* className, const char* baseClassName,
                                 std::vector<ViewAttribute> attributes)
{
	return {className, baseClassName, nullptr, [] (CView* v) { return dynamic_cast<T*> (v) != nullptr; },
	        std::move (attributes)};
}

} // namespace VSTGUI
