#include "uidescription.h"

#include "../lib/controls/ccontrol.h"
#include "../lib/cviewcontainer.h"
#include "uiviewfactory.h"

#include <expat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace VSTGUI {
namespace {

std::string directoryOf (const std::string& path)
{
	size_t slash = path.find_last_of ('/');
	if (slash == std::string::npos)
		return ".";
	if (slash == 0)
		return "/";
	return path.substr (0, slash);
}

bool parseInteger (const std::string& text, int32_t& value)
{
	if (text.empty ())
		return false;
	char* end = nullptr;
	errno = 0;
	long v = std::strtol (text.c_str (), &end, 10);
	if (*end != 0 || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
		return false;
	value = static_cast<int32_t> (v);
	return true;
}

bool parsePoint (const std::string& text, CPoint& p)
{
	size_t comma = text.find (',');
	if (comma == std::string::npos)
		return false;
	auto number = [] (std::string s, double& v) {
		size_t b = s.find_first_not_of (" \t");
		size_t e = s.find_last_not_of (" \t");
		if (b == std::string::npos)
			return false;
		s = s.substr (b, e - b + 1);
		char* end = nullptr;
		v = std::strtod (s.c_str (), &end);
		return *end == 0 && std::isfinite (v);
	};
	return number (text.substr (0, comma), p.x) && number (text.substr (comma + 1), p.y);
}

std::string where (const UIDescription::Node& node)
{
	return " (line " + std::to_string (node.line) + ")";
}

//------------------------------------------------------------------------------------------------
// expat: the document as a tree of nodes
struct ParseState
{
	XML_Parser parser;
	std::unique_ptr<UIDescription::Node> root;
	std::vector<UIDescription::Node*> stack;
};

void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** atts)
{
	auto* state = static_cast<ParseState*> (userData);
	auto node = std::make_unique<UIDescription::Node> ();
	node->element = name;
	node->line = static_cast<int> (XML_GetCurrentLineNumber (state->parser));
	for (int i = 0; atts[i]; i += 2)
		node->attributes.setAttribute (atts[i], atts[i + 1]);
	UIDescription::Node* raw = node.get ();
	if (state->stack.empty ())
		state->root = std::move (node);
	else
		state->stack.back ()->children.push_back (std::move (node));
	state->stack.push_back (raw);
}

void XMLCALL endElement (void* userData, const XML_Char*)
{
	auto* state = static_cast<ParseState*> (userData);
	state->stack.pop_back ();
}

} // namespace

UIDescription::UIDescription (const std::string& path) : filePath (path), baseDirectory (directoryOf (path)) {}

UIDescription::~UIDescription () noexcept = default;

bool UIDescription::parse ()
{
	parsed = false;
	std::ifstream in (filePath, std::ios::binary);
	if (!in)
	{
		lastError = "cannot open UI description '" + filePath + "'";
		return false;
	}
	std::stringstream buffer;
	buffer << in.rdbuf ();
	return parseString (buffer.str (), baseDirectory);
}

bool UIDescription::parseString (const std::string& xml, const std::string& baseDir)
{
	parsed = false;
	baseDirectory = baseDir;
	root.reset ();
	bitmaps.clear ();
	fonts.clear ();
	colors.clear ();
	controlTags.clear ();
	lastError.clear ();
	try
	{
		if (!parseDocument (xml) || !loadResources ())
			return false;
		parsed = true;
		// Check every template once: classes, attribute values, resource and tag names.
		for (const auto& name : getTemplateNames ())
		{
			std::string error;
			CView* view = createView (name.c_str (), nullptr, &error);
			if (!view)
			{
				parsed = false;
				lastError = error;
				return false;
			}
			view->forget ();
		}
		return true;
	}
	catch (const std::exception& e)
	{
		lastError = std::string ("UI description: ") + e.what ();
	}
	catch (...)
	{
		lastError = "UI description: unexpected failure";
	}
	parsed = false;
	return false;
}

bool UIDescription::parseDocument (const std::string& xml)
{
	ParseState state;
	state.parser = XML_ParserCreate ("UTF-8");
	if (!state.parser)
	{
		lastError = "cannot create the XML parser";
		return false;
	}
	XML_SetUserData (state.parser, &state);
	XML_SetElementHandler (state.parser, startElement, endElement);
	bool ok = XML_Parse (state.parser, xml.data (), static_cast<int> (xml.size ()), XML_TRUE) != XML_STATUS_ERROR;
	if (!ok)
	{
		lastError = "malformed UI description '" + filePath + "': " +
		            XML_ErrorString (XML_GetErrorCode (state.parser)) + " at line " +
		            std::to_string (XML_GetCurrentLineNumber (state.parser));
	}
	XML_ParserFree (state.parser);
	if (!ok)
		return false;
	if (!state.root || state.root->element != "vstgui-ui-description")
	{
		lastError = "'" + filePath + "' is not a UI description (its root element is not vstgui-ui-description)";
		return false;
	}
	root = std::move (state.root);
	return true;
}

bool UIDescription::loadResources ()
{
	auto require = [this] (const Node& node, const char* attr, std::string& out) {
		const std::string* v = node.attributes.getAttributeValue (attr);
		if (!v || v->empty ())
		{
			lastError = "<" + node.element + "> without '" + attr + "'" + where (node);
			return false;
		}
		out = *v;
		return true;
	};
	std::set<std::string> templateNames;
	for (const auto& section : root->children)
	{
		if (section->element == "bitmaps")
		{
			for (const auto& node : section->children)
			{
				std::string name, path, error;
				if (!require (*node, "name", name) || !require (*node, "path", path))
					return false;
				std::string full = (!path.empty () && path[0] == '/') ? path : baseDirectory + "/" + path;
				auto bitmap = CBitmap::loadPNG (full, &error);
				if (!bitmap)
				{
					lastError = "bitmap '" + name + "': " + error + where (*node);
					return false;
				}
				bitmaps[name] = bitmap;
			}
		}
		else if (section->element == "fonts")
		{
			for (const auto& node : section->children)
			{
				std::string name;
				if (!require (*node, "name", name))
					return false;
				const std::string* family = node->attributes.getAttributeValue ("font-name");
				double size = 12.;
				if (const std::string* s = node->attributes.getAttributeValue ("size"))
				{
					char* end = nullptr;
					size = std::strtod (s->c_str (), &end);
					if (s->empty () || *end != 0 || !(size > 0.))
					{
						lastError = "font '" + name + "': bad size '" + *s + "'" + where (*node);
						return false;
					}
				}
				int32_t style = kNormalFace;
				if (const std::string* b = node->attributes.getAttributeValue ("bold"); b && *b == "true")
					style |= kBoldFace;
				if (const std::string* i = node->attributes.getAttributeValue ("italic"); i && *i == "true")
					style |= kItalicFace;
				fonts[name] = makeOwned<CFontDesc> (family && !family->empty () ? *family : "DejaVu Sans", size, style);
			}
		}
		else if (section->element == "colors")
		{
			for (const auto& node : section->children)
			{
				std::string name;
				if (!require (*node, "name", name))
					return false;
				const std::string* value = node->attributes.getAttributeValue ("rgba");
				if (!value)
					value = node->attributes.getAttributeValue ("rgb");
				CColor color;
				if (!value || !parseColorString (*value, color))
				{
					lastError = "colour '" + name + "': expected rgba=\"#RRGGBBAA\" or rgb=\"#RRGGBB\"" + where (*node);
					return false;
				}
				colors[name] = color;
			}
		}
		else if (section->element == "control-tags")
		{
			for (const auto& node : section->children)
			{
				std::string name, tagText;
				if (!require (*node, "name", name) || !require (*node, "tag", tagText))
					return false;
				int32_t tag;
				if (!parseInteger (tagText, tag))
				{
					lastError = "control tag '" + name + "': bad tag '" + tagText + "'" + where (*node);
					return false;
				}
				for (auto& t : controlTags)
					if (t.first == name)
					{
						lastError = "control tag '" + name + "' is defined twice" + where (*node);
						return false;
					}
				controlTags.emplace_back (name, tag);
			}
		}
		else if (section->element == "template")
		{
			std::string name, sizeText;
			if (!require (*section, "name", name) || !require (*section, "size", sizeText))
				return false;
			if (!templateNames.insert (name).second)
			{
				lastError = "template '" + name + "' is defined twice" + where (*section);
				return false;
			}
		}
		// Other sections (gradients, custom data, ...) are not used and are skipped.
	}
	return true;
}

std::vector<std::string> UIDescription::getTemplateNames () const
{
	std::vector<std::string> names;
	if (root)
		for (const auto& section : root->children)
			if (section->element == "template")
				names.push_back (*section->attributes.getAttributeValue ("name"));
	return names;
}

bool UIDescription::getTemplateSize (UTF8StringPtr templateName, CPoint& size) const
{
	if (!root || !templateName)
		return false;
	for (const auto& section : root->children)
		if (section->element == "template" && *section->attributes.getAttributeValue ("name") == templateName)
			return parsePoint (*section->attributes.getAttributeValue ("size"), size);
	return false;
}

std::vector<std::pair<std::string, int32_t>> UIDescription::getControlTags () const
{
	return controlTags;
}

std::string UIDescription::lookupControlTagName (int32_t tag) const
{
	for (auto& t : controlTags)
		if (t.second == tag)
			return t.first;
	return {};
}

CView* UIDescription::createView (UTF8StringPtr templateName, IController* controller, std::string* error) const
{
	lastError.clear ();
	const Node* node = nullptr;
	if (root && templateName)
		for (const auto& section : root->children)
			if (section->element == "template" && *section->attributes.getAttributeValue ("name") == templateName)
				node = section.get ();
	CView* view = nullptr;
	if (!node)
		lastError = std::string ("no template named '") + (templateName ? templateName : "") + "'";
	else if (building)
		lastError = "a view tree is already being built from this description";
	else
	{
		building = true;
		IController* previous = currentController;
		try
		{
			bool failed = false;
			view = buildView (*node, controller, failed);
			if (failed && view)
			{
				view->forget ();
				view = nullptr;
			}
			if (!view && lastError.empty ())
				lastError = std::string ("template '") + templateName + "' was dropped by its controller";
		}
		catch (const std::exception& e)
		{
			lastError = std::string ("building template '") + templateName + "': " + e.what ();
			view = nullptr;
		}
		catch (...)
		{
			lastError = std::string ("building template '") + templateName + "': unexpected failure";
			view = nullptr;
		}
		currentController = previous;
		building = false;
	}
	if (error)
		*error = lastError;
	return view;
}

CView* UIDescription::buildView (const Node& node, IController* controller, bool& failed) const
{
	const UIAttributes& attributes = node.attributes;
	const std::string* classAttr = attributes.getAttributeValue ("class");
	std::string className = classAttr ? *classAttr : (node.element == "template" ? "CViewContainer" : "");

	auto fail = [&] (const std::string& message) -> CView* {
		lastError = message + where (node);
		failed = true;
		return nullptr;
	};

	CPoint origin, size;
	if (const std::string* o = attributes.getAttributeValue ("origin"); o && !parsePoint (*o, origin))
		return fail ("bad value '" + *o + "' for attribute 'origin': expected two numbers 'x, y'");
	if (const std::string* s = attributes.getAttributeValue ("size"); s && !parsePoint (*s, size))
		return fail ("bad value '" + *s + "' for attribute 'size': expected two numbers 'x, y'");
	const CRect rect (origin, size);

	// A sub-controller takes over for this view and everything inside it.
	std::unique_ptr<IController> subController;
	IController* current = controller;
	if (const std::string* name = attributes.getAttributeValue ("sub-controller"))
	{
		if (controller)
			subController.reset (controller->createSubController (name->c_str (), this));
		if (subController)
			current = subController.get ();
	}
	struct Restore
	{
		IController*& slot;
		IController* value;
		~Restore () { slot = value; }
	} restore {currentController, currentController};
	currentController = current;

	CView* view = nullptr;
	if (current && attributes.hasAttribute ("custom-view-name"))
		view = current->createView (attributes, this);
	if (!view)
	{
		if (className.empty ())
			return fail ("view without a class");
		view = UIViewFactory::createView (className, rect);
		if (!view)
			return fail ("unknown view class '" + className + "'");
	}
	// From here on the view owns the sub-controller: it goes after the view's children.
	if (subController)
		view->setController (subController.release ());

	auto dropView = [&] (const std::string& message) -> CView* {
		view->forget ();
		return fail (message);
	};

	try
	{
		if (auto control = dynamic_cast<CControl*> (view))
		{
			if (const std::string* tagName = attributes.getAttributeValue ("control-tag"); tagName && !tagName->empty ())
			{
				int32_t registered = -1;
				for (auto& t : controlTags)
					if (t.first == *tagName)
						registered = t.second;
				int32_t tag = current ? current->getTagForName (tagName->c_str (), registered) : registered;
				int32_t numeric;
				if (tag == -1 && parseInteger (*tagName, numeric))
					tag = numeric;
				if (tag == -1)
					return dropView ("unknown control-tag '" + *tagName + "'");
				control->setTag (tag);
				control->setListener (current ? current->getControlListener (tagName->c_str ()) : nullptr);
			}
		}

		std::string error;
		if (!UIViewFactory::applyAttributes (view, attributes, *this, error))
			return dropView (error);

		auto container = dynamic_cast<CViewContainer*> (view);
		for (const auto& child : node.children)
		{
			if (child->element != "view")
				continue;
			if (!container)
				return dropView ("a view of class " + className + " cannot hold other views");
			CView* childView = buildView (*child, current, failed);
			if (failed)
			{
				view->forget ();
				return nullptr;
			}
			if (childView)
				container->addView (childView);
		}

		if (current)
		{
			// Children before their parent: this view is verified after everything inside it.
			CView* verified = current->verifyView (view, attributes, this);
			if (!verified)
			{
				view->forget ();
				return nullptr;
			}
			view = verified;
		}
	}
	catch (...)
	{
		view->forget ();
		throw;
	}
	return view;
}

bool UIDescription::getViewAttribute (CView* view, const std::string& attributeName, std::string& value) const
{
	return view && UIViewFactory::getAttributeValue (view, attributeName, *this, value);
}

CBitmap* UIDescription::getBitmap (UTF8StringPtr name) const
{
	if (!name)
		return nullptr;
	auto it = bitmaps.find (name);
	return it != bitmaps.end () ? it->second.get () : nullptr;
}

CFontRef UIDescription::getFont (UTF8StringPtr name) const
{
	if (!name)
		return nullptr;
	auto it = fonts.find (name);
	return it != fonts.end () ? it->second.get () : nullptr;
}

bool UIDescription::getColor (UTF8StringPtr name, CColor& color) const
{
	if (!name)
		return false;
	auto it = colors.find (name);
	if (it == colors.end ())
		return false;
	color = it->second;
	return true;
}

bool UIDescription::resolveColor (const std::string& value, CColor& color) const
{
	return getColor (value.c_str (), color) || parseColorString (value, color);
}

CFontRef UIDescription::resolveFont (const std::string& value) const
{
	if (CFontRef f = getFont (value.c_str ()))
		return f;
	if (value == "~ NormalFont")
		return getNormalFont ();
	if (value == "~ NormalFontSmall")
		return getSmallFont ();
	if (value == "~ NormalFontBig")
		return getBigFont ();
	return nullptr;
}

int32_t UIDescription::getTagForName (UTF8StringPtr name) const
{
	if (!name)
		return -1;
	int32_t registered = -1;
	for (auto& t : controlTags)
		if (t.first == name)
			registered = t.second;
	return currentController ? currentController->getTagForName (name, registered) : registered;
}

IControlListener* UIDescription::getControlListener (UTF8StringPtr name) const
{
	return currentController ? currentController->getControlListener (name) : nullptr;
}

IController* UIDescription::getController () const
{
	return currentController;
}

} // namespace VSTGUI
