#include "uiviewfactory.h"

#include "../lib/controls/ccontrol.h"
#include "uidescription.h"
#include "uiviewcreator.h"

#include <set>

namespace VSTGUI {

// The creators, one per class (viewcreators/). A new view class is a new creator, named here.
const ViewCreator& cViewCreator ();
const ViewCreator& cViewContainerCreator ();
const ViewCreator& cControlCreator ();
const ViewCreator& cParamDisplayCreator ();
const ViewCreator& cTextLabelCreator ();
const ViewCreator& cSliderCreator ();
const ViewCreator& cOnOffButtonCreator ();
const ViewCreator& cScaleViewCreator ();
const ViewCreator& cResponseViewCreator ();
const ViewCreator& cMeterViewCreator ();
const ViewCreator& cSegmentButtonCreator ();

namespace UIViewFactory {
namespace {

const std::vector<const ViewCreator*>& creators ()
{
	static const std::vector<const ViewCreator*> all {
	    &cViewCreator (),         &cViewContainerCreator (), &cControlCreator (),       &cParamDisplayCreator (),
	    &cTextLabelCreator (),    &cSliderCreator (),        &cOnOffButtonCreator (),   &cScaleViewCreator (),
	    &cResponseViewCreator (), &cMeterViewCreator (),     &cSegmentButtonCreator (),
	};
	return all;
}

const ViewCreator* findCreator (const std::string& className)
{
	for (const ViewCreator* c : creators ())
		if (c->className == className)
			return c;
	return nullptr;
}

// The attributes that the loader itself handles, and common ones that are accepted and ignored.
const std::set<std::string>& loaderAttributes ()
{
	static const std::set<std::string> s {"class",       "origin",           "size",   "sub-controller",
	                                      "control-tag", "custom-view-name", "name",   "autosize",
	                                      "tooltip",     "wants-focus",      "opacity"};
	return s;
}

// The class and its ancestors, base first.
std::vector<const ViewCreator*> lineage (const std::string& className)
{
	std::vector<const ViewCreator*> chain;
	for (const ViewCreator* c = findCreator (className); c; c = findCreator (c->baseClassName))
		chain.insert (chain.begin (), c);
	return chain;
}

// The most derived known class of a view: of the classes it is an instance of, the one with the
// longest line of ancestors.
std::string classOf (CView* view)
{
	std::string best = "CView";
	size_t depth = 0;
	for (const ViewCreator* c : creators ())
		if (c->isInstance (view))
			if (size_t d = lineage (c->className).size (); d > depth)
			{
				depth = d;
				best = c->className;
			}
	return best;
}

} // namespace

bool isKnownClass (const std::string& className)
{
	const ViewCreator* c = findCreator (className);
	return c && c->create;
}

std::vector<std::string> getClassNames ()
{
	std::set<std::string> names;
	for (const ViewCreator* c : creators ())
		if (c->create)
			names.insert (c->className);
	return {names.begin (), names.end ()};
}

CView* createView (const std::string& className, const CRect& size)
{
	const ViewCreator* c = findCreator (className);
	return c && c->create ? c->create (size) : nullptr;
}

void applyAttributes (CView* view, const UIAttributeReader& attributes)
{
	const std::string className = classOf (view);
	auto chain = lineage (className);
	std::set<std::string> known;
	for (const ViewCreator* c : chain)
		for (const ViewAttribute& a : c->attributes)
			known.insert (a.name);
	for (const auto& a : attributes.getAttributes ())
		if (!known.count (a.first) && !loaderAttributes ().count (a.first))
			attributes.report ("unknown attribute '" + a.first + "' for class " + className + "; ignored");
	// In the order of the creators (base classes first), not of the document.
	for (const ViewCreator* c : chain)
		for (const ViewAttribute& a : c->attributes)
			if (attributes.getAttributes ().hasAttribute (a.name))
				a.apply (view, attributes);
}

bool getAttributeValue (CView* view, const std::string& attributeName, const UIDescription& description,
                        std::string& value)
{
	if (attributeName == "origin")
	{
		value = UIAttributes::pointToString (view->getViewSize ().getTopLeft ());
		return true;
	}
	if (attributeName == "size")
	{
		value = UIAttributes::pointToString (view->getViewSize ().getSize ());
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
	for (const ViewCreator* c : lineage (classOf (view)))
		for (const ViewAttribute& a : c->attributes)
			if (a.name == attributeName && a.get)
			{
				value = a.get (view, description);
				return true;
			}
	return false;
}

std::vector<std::string> getPossibleListValues (const std::string& className, const std::string& attributeName)
{
	for (const ViewCreator* c : lineage (className))
		for (const ViewAttribute& a : c->attributes)
			if (a.name == attributeName)
				return a.listValues;
	return {};
}

std::vector<std::string> getAttributeNames (const std::string& className)
{
	std::vector<std::string> names;
	for (const ViewCreator* c : lineage (className))
		for (const ViewAttribute& a : c->attributes)
			names.push_back (a.name);
	return names;
}

} // namespace UIViewFactory
} // namespace VSTGUI
