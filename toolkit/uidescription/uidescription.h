// The UI description loader: reads a VSTGUI-style XML file (through the platform's XML reader,
// platform/xmlreader.h) and builds view trees from its templates.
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
// Errors stop the loader and are given as a message: a missing or malformed file (elements nested
// deeper than 256 included), a view class that the toolkit lacks, a view without a class or inside a
// view that holds none, a template without a name or size, a name defined twice (a template, bitmap,
// font, colour or control tag). Everything else is a warning and the loader goes on: an
// attribute it does not know is ignored, a value it cannot use (a bad number, an unknown colour,
// font, bitmap or control tag, a number beyond its bounds in uilimits.h) leaves the attribute's
// default, and a resource that cannot be read (or a bitmap larger than CBitmap's bounds) is left out. Nothing throws out of the loader.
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

	// Reads and checks the file (every template is built once, without a controller, to check its
	// classes and to gather the warnings). False with getError () on failure; the warnings start
	// afresh with each parse.
	bool parse ();
	// Like parse, from text in memory; resource paths are relative to baseDirectory.
	bool parseString (const std::string& xml, const std::string& baseDirectory);
	bool isParsed () const { return parsed; }
	const std::string& getError () const { return lastError; }

	// What the loader passed over, each place and message once (building a template again adds
	// nothing), in the order met. Each is also printed to standard error as "file:line: warning:
	// message", once per process (see printUIDescriptionProblemOnce).
	struct Warning
	{
		int line;
		std::string message;
		bool operator== (const Warning& o) const { return line == o.line && message == o.message; }
	};
	const std::vector<Warning>& getWarnings () const { return warnings; }
	// Records a warning about the element at the line (the attribute readers call this).
	void reportWarning (int line, const std::string& message) const;

	// Builds the template's view tree. The controller (may be null) answers for tags, listeners,
	// custom views, verifyView and sub-controllers. Returns a new view (the caller owns its
	// reference), or null with getError () (and error, when given) set.
	CView* createView (UTF8StringPtr templateName, IController* controller, std::string* error = nullptr) const;

	std::vector<std::string> getTemplateNames () const;
	// The template's "size" attribute, when it is within the bounds of a view's size (uilimits.h).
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

	// A font attribute value: a named font or a standard one ("~ NormalFont", "~ NormalFontSmall",
	// "~ NormalFontBig").
	CFontRef resolveFont (const std::string& value) const;

	struct Node
	{
		std::string element;
		UIAttributes attributes;
		std::vector<std::unique_ptr<Node>> children;
		int line {0};
		// Takes the tree apart without recursing into it.
		~Node () noexcept;
	};

private:
	bool parseDocument (const std::string& xml);
	bool loadResources ();
	void loadBitmap (const Node& node);
	void loadFont (const Node& node);
	void loadColor (const Node& node);
	bool loadControlTag (const Node& node);
	const std::pair<std::string, int32_t>* findControlTag (const std::string& name) const;
	// The tag of a control-tag name: the registered one, as the controller (if any) answers it.
	int32_t tagForName (const std::string& name, IController* controller) const;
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
	mutable std::vector<Warning> warnings;
	mutable IController* currentController {nullptr};
	mutable bool building {false};
};

// Prints a line to standard error unless this process printed the same line before: a host that
// opens the editor several times sees each problem in its description once. After 1000 different
// lines it says that further ones are not printed, and prints no more.
void printUIDescriptionProblemOnce (const std::string& text);

} // namespace VSTGUI
