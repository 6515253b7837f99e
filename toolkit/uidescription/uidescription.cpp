#include "uidescription.h"

#include "../lib/controls/ccontrol.h"
#include "../lib/cviewcontainer.h"
#include "uiattributereader.h"
#include "uilimits.h"
#include "uiviewfactory.h"

#include "../platform/xmlreader.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

namespace VSTGUI {
namespace {

// Resource paths are joined with the platform's separator: after a Windows "\\?\" prefix a
// forward slash is part of a name.
#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
constexpr char kSeparator = '\\';
#else
constexpr const char* kSeparators = "/";
constexpr char kSeparator = '/';
#endif

bool isAbsolute (const std::string& path)
{
#ifdef _WIN32
	if (path.size () >= 2 && path[1] == ':')
		return true;
#endif
	return !path.empty () && std::strchr (kSeparators, path.front ()) != nullptr;
}

std::string directoryOf (const std::string& path)
{
	size_t slash = path.find_last_of (kSeparators);
	if (slash == std::string::npos)
		return ".";
	if (slash == 0)
		return path.substr (0, 1);
	return path.substr (0, slash);
}

std::string where (const UIDescription::Node& node)
{
	return " (line " + std::to_string (node.line) + ")";
}

// Reports the element's attributes that are not among the known ones.
void reportUnknownAttributes (const UIDescription::Node& node, const UIAttributeReader& reader,
                              std::initializer_list<const char*> known)
{
	for (const auto& a : node.attributes)
		if (std::find (known.begin (), known.end (), a.first) == known.end ())
			reader.report ("unknown attribute '" + a.first + "' for <" + node.element + ">; ignored");
}

// A resource entry's text attribute that it cannot do without; when it is missing or empty the
// entry is reported and left out.
bool requireText (const UIDescription::Node& node, const UIAttributeReader& reader, const char* name,
                  std::string& value)
{
	if (reader.getString (name, value) && !value.empty ())
		return true;
	reader.report ("<" + node.element + "> without '" + name + "'; left out");
	return false;
}

// The document as a tree of nodes, from the platform's XML reader.
class TreeBuilder : public Platform::IXmlHandler
{
public:
	std::unique_ptr<UIDescription::Node> root;

	void startElement (const std::string& name, const Platform::XmlAttributes& attributes, int line) override
	{
		auto node = std::make_unique<UIDescription::Node> ();
		node->element = name;
		node->line = line;
		for (const auto& a : attributes)
			node->attributes.setAttribute (a.first, a.second);
		UIDescription::Node* raw = node.get ();
		if (stack.empty ())
			root = std::move (node);
		else
			stack.back ()->children.push_back (std::move (node));
		stack.push_back (raw);
	}

	void endElement (const std::string&) override { stack.pop_back (); }

private:
	std::vector<UIDescription::Node*> stack;
};

} // namespace

UIDescription::Node::~Node () noexcept
{
	// Each node in the list goes once its children are moved to the list: no node is destroyed
	// while it still has any.
	std::vector<std::unique_ptr<Node>> pending = std::move (children);
	while (!pending.empty ())
	{
		std::unique_ptr<Node> node = std::move (pending.back ());
		pending.pop_back ();
		for (auto& child : node->children)
			pending.push_back (std::move (child));
		node->children.clear ();
	}
}

UIDescription::UIDescription (const std::string& path) : filePath (path), baseDirectory (directoryOf (path))
{}

UIDescription::~UIDescription () noexcept = default;

bool UIDescription::parse ()
{
	parsed = false;
	// The path is UTF-8 (on Windows too, where a narrow name would be read in the ANSI code page).
	std::ifstream in (std::filesystem::u8path (filePath), std::ios::binary);
	if (!in)
	{
		lastError = "cannot open UI description '" + filePath + "'";
		return false;
	}
	// A description is tens of kilobytes; a file far beyond that is not read into memory.
	constexpr std::streamoff kMaxFileSize = 16 * 1024 * 1024;
	in.seekg (0, std::ios::end);
	const std::streamoff fileSize = in.tellg ();
	in.seekg (0, std::ios::beg);
	if (fileSize > kMaxFileSize)
	{
		lastError = "UI description '" + filePath + "' is larger than 16 MB";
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
	warnings.clear ();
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
	TreeBuilder tree;
	Platform::XmlParseError error;
	if (!Platform::parseXml (xml, tree, &error))
	{
		lastError =
		    "malformed UI description '" + filePath + "': " + error.message + " at line " + std::to_string (error.line);
		return false;
	}
	if (!tree.root || tree.root->element != "vstgui-ui-description")
	{
		lastError = "'" + filePath + "' is not a UI description (its root element is not vstgui-ui-description)";
		return false;
	}
	root = std::move (tree.root);
	return true;
}

bool UIDescription::loadResources ()
{
	// A name given twice (in one section or in two of the same kind) is an error: which of the two
	// is meant cannot be told.
	std::set<std::string> templateNames, bitmapNames, fontNames, colorNames;
	auto definedTwice = [this] (const Node& node, std::set<std::string>& names, const char* kind) {
		const std::string* name = node.attributes.getAttributeValue ("name");
		if (!name || name->empty () || names.insert (*name).second)
			return false;
		lastError = std::string (kind) + " '" + *name + "' is defined twice" + where (node);
		return true;
	};
	for (const auto& section : root->children)
	{
		if (section->element == "bitmaps")
		{
			for (const auto& node : section->children)
				if (definedTwice (*node, bitmapNames, "bitmap"))
					return false;
				else
					loadBitmap (*node);
		}
		else if (section->element == "fonts")
		{
			for (const auto& node : section->children)
				if (definedTwice (*node, fontNames, "font"))
					return false;
				else
					loadFont (*node);
		}
		else if (section->element == "colors")
		{
			for (const auto& node : section->children)
				if (definedTwice (*node, colorNames, "colour"))
					return false;
				else
					loadColor (*node);
		}
		else if (section->element == "control-tags")
		{
			for (const auto& node : section->children)
				if (!loadControlTag (*node))
					return false;
		}
		else if (section->element == "template")
		{
			// Templates are built as views: their attributes are checked then.
			for (const char* required : {"name", "size"})
				if (const std::string* v = section->attributes.getAttributeValue (required); !v || v->empty ())
				{
					lastError = "<template> without '" + std::string (required) + "'" + where (*section);
					return false;
				}
			const std::string& name = *section->attributes.getAttributeValue ("name");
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

void UIDescription::loadBitmap (const Node& node)
{
	UIAttributeReader reader (node.attributes, *this, node.line);
	reportUnknownAttributes (node, reader, {"name", "path"});
	std::string name, path, error;
	if (!requireText (node, reader, "name", name) || !requireText (node, reader, "path", path))
		return;
	std::string full = isAbsolute (path) ? path : baseDirectory + kSeparator + path;
	auto bitmap = CBitmap::loadPNG (full, &error);
	if (!bitmap)
	{
		reader.report ("bitmap '" + name + "': " + error + "; left out");
		return;
	}
	bitmaps[name] = bitmap;
}

void UIDescription::loadFont (const Node& node)
{
	UIAttributeReader reader (node.attributes, *this, node.line);
	reportUnknownAttributes (node, reader, {"name", "font-name", "size", "bold", "italic"});
	std::string name;
	if (!requireText (node, reader, "name", name))
		return;
	std::string family = "DejaVu Sans";
	if (reader.getString ("font-name", family) && family.empty ())
		family = "DejaVu Sans";
	double size = 12.;
	reader.getDoubleInRange ("size", size, UILimits::kMinFontSize, UILimits::kMaxFontSize);
	bool bold = false, italic = false;
	reader.getBoolean ("bold", bold);
	reader.getBoolean ("italic", italic);
	fonts[name] = makeOwned<CFontDesc> (family, size, (bold ? kBoldFace : 0) | (italic ? kItalicFace : 0));
}

void UIDescription::loadColor (const Node& node)
{
	UIAttributeReader reader (node.attributes, *this, node.line);
	reportUnknownAttributes (node, reader, {"name", "rgba", "rgb"});
	std::string name;
	if (!requireText (node, reader, "name", name))
		return;
	const char* attribute = node.attributes.hasAttribute ("rgba") ? "rgba" : "rgb";
	CColor color;
	if (!node.attributes.hasAttribute (attribute))
		reader.report ("colour '" + name + "' without 'rgba' or 'rgb'; left out");
	else if (!node.attributes.getColorAttribute (attribute, color))
		reader.reportBadValue (attribute, "expected '#RRGGBB' or '#RRGGBBAA'; colour '" + name + "' is left out");
	else
		colors[name] = color;
}

// False (an error) only for a name defined twice: which of the two tags is meant cannot be told.
bool UIDescription::loadControlTag (const Node& node)
{
	UIAttributeReader reader (node.attributes, *this, node.line);
	reportUnknownAttributes (node, reader, {"name", "tag"});
	std::string name, tagText;
	int32_t tag;
	if (!requireText (node, reader, "name", name) || !requireText (node, reader, "tag", tagText) ||
	    !reader.getInteger ("tag", tag))
		return true;
	if (findControlTag (name))
	{
		lastError = "control tag '" + name + "' is defined twice" + where (node);
		return false;
	}
	controlTags.emplace_back (name, tag);
	return true;
}

const std::pair<std::string, int32_t>* UIDescription::findControlTag (const std::string& name) const
{
	for (auto& t : controlTags)
		if (t.first == name)
			return &t;
	return nullptr;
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
		{
			// Only a size that the template's view takes (building it reports any other).
			CPoint p;
			if (!section->attributes.getPointAttribute ("size", p) || !(p.x >= 0. && p.x <= UILimits::kMaxExtent) ||
			    !(p.y >= 0. && p.y <= UILimits::kMaxExtent))
				return false;
			size = p;
			return true;
		}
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

void UIDescription::reportWarning (int line, const std::string& message) const
{
	Warning warning {line, message};
	if (std::find (warnings.begin (), warnings.end (), warning) != warnings.end ())
		return;
	warnings.push_back (warning);
	printUIDescriptionProblemOnce (filePath + ":" + std::to_string (line) + ": warning: " + message);
}

void printUIDescriptionProblemOnce (const std::string& text)
{
	// What was printed is remembered up to a bound: a process that reads description after
	// description (a fuzzer, a host scanning many copies) neither grows without end nor floods its
	// output.
	constexpr size_t kMaxPrinted = 1000;
	static std::mutex mutex;
	static std::set<std::string> printed;
	std::lock_guard<std::mutex> lock (mutex);
	if (printed.size () > kMaxPrinted)
		return;
	if (printed.size () == kMaxPrinted)
	{
		printed.insert (std::string ());
		std::fprintf (stderr, "(further problems with UI descriptions are not printed)\n");
		return;
	}
	if (printed.insert (text).second)
		std::fprintf (stderr, "%s\n", text.c_str ());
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

	const UIAttributeReader reader (attributes, *this, node.line);
	CPoint origin, size;
	reader.getPointInRange ("origin", origin, -UILimits::kMaxCoordinate, UILimits::kMaxCoordinate);
	reader.getPointInRange ("size", size, 0., UILimits::kMaxExtent);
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
			// A name the description registered, or a number; otherwise the control stays unbound.
			if (const std::string* tagName = attributes.getAttributeValue ("control-tag");
			    tagName && !tagName->empty ())
			{
				int32_t tag = tagForName (*tagName, current);
				if (tag == -1)
					UIAttributes::stringToInteger (*tagName, tag);
				if (tag == -1)
					reader.reportBadValue ("control-tag", "no control tag of that name");
				else
				{
					control->setTag (tag);
					control->setListener (current ? current->getControlListener (tagName->c_str ()) : nullptr);
				}
			}
		}

		UIViewFactory::applyAttributes (view, reader);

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
	return name ? tagForName (name, currentController) : -1;
}

int32_t UIDescription::tagForName (const std::string& name, IController* controller) const
{
	const auto* registered = findControlTag (name);
	int32_t tag = registered ? registered->second : -1;
	return controller ? controller->getTagForName (name.c_str (), tag) : tag;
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
