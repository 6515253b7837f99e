// What the editor's response curve costs: one recomputation (all 31 bands designed again at a new
// rate, or one band after a change, then the curve's points evaluated) and one drawing of the
// response view. Run on an offscreen editor built from the shipped description.
#include "source/plugcontroller.h"
#include "source/plugresponsecontroller.h"

#include "lib/cdrawcontext.h"
#include "lib/cresponseview.h"
#include "platform/cairo/cairographics.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "vst3/vst3editor.h"

#include <benchmark/benchmark.h>
#include <cairo/cairo.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

struct Editor
{
	HostApplication host;
	IPtr<PlugController> controller = owned (new PlugController);
	IPtr<VSTGUI::VST3Editor> editor;
	VSTGUI::CResponseView* view {nullptr};
	PlugResponseController* panel {nullptr};

	Editor ()
	{
		controller->initialize (&host);
		editor = owned (controller->createEditor (QX_RESOURCE_DIR "/plug.uidesc"));
		editor->createFrame ();
		std::vector<VSTGUI::CResponseView*> views;
		editor->getFrame ()->getChildViewsOfType<VSTGUI::CResponseView> (views);
		view = views.at (0);
		panel = dynamic_cast<PlugResponseController*> (view->getParentView ()->getController ());
		for (ParamID id = 1; id <= 31; ++id)
			controller->setParamNormalized (id, id % 3 ? 0.5 + 0.02 * id : 0.3);
	}
	~Editor ()
	{
		editor = nullptr;
		controller->terminate ();
	}
};

void oneBandChanged (benchmark::State& state)
{
	Editor e;
	int flip = 0;
	for (auto _ : state)
	{
		e.controller->setParamNormalized (18, (flip ^= 1) ? 0.9 : 0.1);
		e.panel->recompute ();
		benchmark::DoNotOptimize (e.view->getResponse ().data ());
	}
}
BENCHMARK (oneBandChanged)->Unit (benchmark::kMicrosecond);

void newSampleRate (benchmark::State& state)
{
	Editor e;
	int flip = 0;
	for (auto _ : state)
	{
		IPtr<IMessage> message = owned (new HostMessage);
		message->setMessageID ("QXSampleRate");
		message->getAttributes ()->setFloat ("sampleRate", (flip ^= 1) ? 44100. : 48000.);
		e.controller->notify (message);
		e.panel->recompute ();
		benchmark::DoNotOptimize (e.view->getResponse ().data ());
	}
}
BENCHMARK (newSampleRate)->Unit (benchmark::kMicrosecond);

void drawTheView (benchmark::State& state)
{
	Editor e;
	e.panel->recompute ();
	const VSTGUI::CRect r = e.view->getViewSize ();
	cairo_surface_t* surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, static_cast<int> (r.right) + 1,
	                                                       static_cast<int> (r.bottom) + 1);
	for (auto _ : state)
	{
		cairo_t* cr = cairo_create (surface);
		VSTGUI::Platform::CairoGraphicsContext graphics (cr);
		VSTGUI::CDrawContext context (graphics);
		e.view->draw (&context);
		cairo_destroy (cr);
	}
	cairo_surface_destroy (surface);
}
BENCHMARK (drawTheView)->Unit (benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN ();
