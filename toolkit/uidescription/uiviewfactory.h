// The view classes that a UI description can name, with their attributes: creating a view of a
// class, applying attributes and reading attributes back. Each class's knowledge is its creator
// (viewcreators/); this is the lookup over them.
#pragma once

#include "../lib/cview.h"
#include "uiattributereader.h"

#include <string>
#include <vector>

namespace VSTGUI {

class UIDescription;

namespace UIViewFactory {

// Known classes: CView, CViewContainer, CSlider, CTextLabel, CParamDisplay, COnOffButton, CScaleView.
bool isKnownClass (const std::string& className);
std::vector<std::string> getClassNames ();
// A new view of the class with the given rectangle (null for an unknown class).
CView* createView (const std::string& className, const CRect& size);
// Applies the element's attributes to the view: those of its base classes first, each class's in
// the order its creator lists them. An attribute that neither the view's classes nor the loader
// (origin, size, class, sub-controller, control-tag, custom-view-name, ...) know is reported and
// skipped; a value that cannot be used is reported and leaves the attribute's default. Nothing
// here fails.
void applyAttributes (CView* view, const UIAttributeReader& attributes);
// Reads an attribute back; false when the view has no such attribute.
bool getAttributeValue (CView* view, const std::string& attributeName, const UIDescription& description,
                        std::string& value);
// The possible values of a list attribute (e.g. "mode": the six strings in table order).
std::vector<std::string> getPossibleListValues (const std::string& className, const std::string& attributeName);
// The attribute names that a class takes.
std::vector<std::string> getAttributeNames (const std::string& className);

} // namespace UIViewFactory
} // namespace VSTGUI
