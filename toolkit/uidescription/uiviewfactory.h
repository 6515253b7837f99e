// The view classes that a UI description can name, with their attributes: creating a view of a
// class, applying attributes (with clear errors for bad values) and reading attributes back.
#pragma once

#include "../lib/cview.h"
#include "iuidescription.h"
#include "uiattributes.h"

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
// Applies every attribute of the element to the view (origin, size, class, sub-controller,
// control-tag and custom-view-name are the loader's and are skipped here). False with a message for
// a bad value or an attribute that the class does not know.
bool applyAttributes (CView* view, const UIAttributes& attributes, const UIDescription& description,
                      std::string& error);
// Reads an attribute back; false when the view has no such attribute.
bool getAttributeValue (CView* view, const std::string& attributeName, const UIDescription& description,
                        std::string& value);
// The possible values of a list attribute (e.g. "mode": the six strings in table order).
std::vector<std::string> getPossibleListValues (const std::string& className, const std::string& attributeName);
// The attribute names that a class takes.
std::vector<std::string> getAttributeNames (const std::string& className);

} // namespace UIViewFactory
} // namespace VSTGUI
