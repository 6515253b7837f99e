// The UI description loader: reads a VSTGUI-style XML file (expat) and builds view trees from its
// templates.
//
//   <vstgui-ui-description version="1">
//     <bitmaps>   <bitmap name="knob" path="knob.png"/> ...                 (PNG, relative to the file)
//     <fonts>     <font name="label" font-name="DejaVu Sans" size="11" bold="true" italic="false"/>
//     <colors>    <color name="bg" rgba="#1a1d22ff"/>                        (or rgb="#1a1d22")
//     <control-tags> <control-tag name="Level" tag="0"/> ...
//     <template name="view" class="CViewContainer" size="800, 400" ...>
//       <view class="CSlider" origin="10, 10" size="20, 200" control-tag="Level" .../>
//       <view class="CViewContainer" sub-controller="AboutController" ...> ... </view>
//     </template>
//   </vstgui-ui-description>
//
// Errors (missing or malformed file, unknown element class, bad attribute value, unknown resource
// name, unknown control tag) are reported as a message; nothing throws out of the loader.
#pragma once

#include "../lib/cview.h"
#include "icontroller.h"
#include "iuidescription.h"
#include "uiattributes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class UIDescription : public IUIDescription
{
public:
	explicit UIDescription (const std::string& filePath);
	~UIDescription () noexcept override;

	// Reads and checks the file (every template is built once, without a controller, to check
	// classes and attributes). False with getError () on failure.
	bool parse ();
	// Like parse, from text in memory; resource paths are relative to baseDirectory.
	bool parseString (const std::string& xml, const std::string& baseDirectory);
	bool isParsed () const { return parsed; }
	const std::string& getError () const { return lastError; }

	// Builds the template's view tree. The controller (may be null) answers for tags, listeners,
	// custom views, verifyView and sub-controllers. Returns a new view (the caller owns its
	// reference), or null with getError () (and error, when given) set.
	CView* createView (UTF8StringPtr templateName, IController* controller, std::string* error = nullptr) const;

	std::vector<std::string> getTemplateNames () const;
	// The template's "size" attribute.
	bool getTemplateSize (UTF8StringPtr templateName, CPoint& size) const;
	// The names and values of <control-tags>, in document order.
	std::vector<std::pair<std::string, int32_t>> getControlTags () const;
	// The name registered for a tag value (empty when none).
	std::string lookupControlTagName (int32_t tag) const;
	// Reads an attribute back from a view built by this loader ("mode", "orientation", ...).
	bool getViewAttribute (CView* view, const std::string& attributeName, std::string& value) const;

	//--- IUIDescription
	CBitmap* getBitmap (UTF8StringPtr name) const override;
	CFontRef getFont (UTF8StringPtr name) const override;
	bool getColor (UTF8StringPtr name, CColor& color) const override;
	int32_t getTagForName (UTF8StringPtr name) const override;
	IControlListener* getControlListener (UTF8StringPtr name) const override;
	IController* getController () const override;
	const std::string& getFilePath () const override { return filePath; }
	std::string getBaseDirectory () const override { return baseDirectory; }

	// A colour attribute value: a named colour or "#RRGGBB[AA]".
	bool resolveColor (const std::string& value, CColor& color) const;
	// A font attribute value: a named font or a standard one ("~ NormalFont", "~ NormalFontSmall",
	// "~ NormalFontBig").
	CFontRef resolveFont (const std::string& value) const;

	struct Node
	{
		std::string element;
		UIAttributes attributes;
		std::vector<std::unique_ptr<Node>> children;
		int line {0};
	};

private:
	bool parseDocument (const std::string& xml);
	bool loadResources ();
	CView* buildView (const Node& node, IController* controller, bool& failed) const;

	std::string filePath;
	std::string baseDirectory;
	std::unique_ptr<Node> root;
	std::map<std::string, SharedPointer<CBitmap>> bitmaps;
	std::map<std::string, SharedPointer<CFontDesc>> fonts;
	std::map<std::string, CColor> colors;
	std::vector<std::pair<std::string, int32_t>> controlTags;
	bool parsed {false};
	mutable std::string lastError;
	mutable IController* currentController {nullptr};
	mutable bool building {false};
};

} // namespace VSTGUI
