// Any bytes as a UI description: the XML reader, the attribute readers, building every template's
// view tree and drawing it offscreen never crash, hang or overflow. The loader accepts or refuses
// the text as a whole: a refused text gives an error and builds nothing; an accepted one builds
// every template, each view tree no deeper than the XML reader allows, draws it and reads the
// views' attributes back.
#include "toolkit/platform/xmlreader.h"
#include "toolkit/vstgui.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace VSTGUI;

// As the other targets' check (fuzzsupport.h, which brings the SDK along): a message, then abort.
void check (bool condition, const char* what)
{
	if (!condition)
	{
		std::fprintf (stderr, "fuzz check failed: %s\n", what);
		std::abort ();
	}
}

// The largest picture drawn: the view trees' sizes are bounded by the loader, but drawing an
// editor of 8192 x 8192 points for each input would make the fuzzer slow, not thorough.
constexpr double kMaxDrawnSide = 256.;

int depthOf (CView* view)
{
	auto container = dynamic_cast<CViewContainer*> (view);
	int deepest = 0;
	if (container)
		for (uint32_t i = 0; i < container->getNbViews (); ++i)
			deepest = std::max (deepest, depthOf (container->getView (i)));
	return deepest + 1;
}

void readBack (const UIDescription& description, CView* view)
{
	std::string value;
	for (const char* name : {"class", "origin", "size", "control-tag"})
		description.getViewAttribute (view, name, value);
	description.getViewAttribute (view, "class", value);
	for (const std::string& name : UIViewFactory::getAttributeNames (value))
		description.getViewAttribute (view, name, value);
	if (auto container = dynamic_cast<CViewContainer*> (view))
		for (uint32_t i = 0; i < container->getNbViews (); ++i)
			readBack (description, container->getView (i));
}

void buildAndDraw (const UIDescription& description, const std::string& name)
{
	std::string error;
	CView* view = description.createView (name.c_str (), nullptr, &error);
	check (view != nullptr, "an accepted description builds each of its templates");
	check (error.empty (), "a built template leaves no error");
	// The document's root and the template's own element take two levels.
	check (depthOf (view) <= Platform::kMaxXmlDepth - 1, "view trees no deeper than the reader allows");
	readBack (description, view);

	CPoint size;
	if (!description.getTemplateSize (name.c_str (), size))
		size = CPoint (100., 100.);
	const double scale = std::min (1., kMaxDrawnSide / std::max ({size.x, size.y, 1.}));
	auto frame = new CFrame (CRect (0., 0., std::max (size.x, 1.), std::max (size.y, 1.)));
	frame->addView (view);
	std::string drawError;
	auto image = frame->renderToImage (scale, &drawError);
	check (image != nullptr, "the view tree draws offscreen");
	frame->forget ();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	UIDescription description ("/nonexistent/fuzz.uidesc");
	const bool parsed =
	    description.parseString (std::string (reinterpret_cast<const char*> (data), size), "/nonexistent");
	check (parsed == description.isParsed (), "the result is the description's state");
	check (parsed == description.getError ().empty (), "an error exactly when refused");
	if (!parsed)
		return 0;
	for (const std::string& name : description.getTemplateNames ())
		buildAndDraw (description, name);
	return 0;
}
