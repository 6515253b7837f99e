// The plug-in's editor from the built bundle, in a real X11 window, embedded the way a host
// embeds it (as a plain child, or through XEmbed): real clicks and keys reach the controller's
// parameters, a right-click opens the host's menu, the host's changes are drawn, and opening and
// closing it many times leaves nothing behind.
#include "bandslider.h"
#include "bundleeditorfixture.h"
#include "editorsession.h"
#include "fakeinput.h"
#include "graphicscaches.h"
#include "hostmodule.h"
#include "plugininstance.h"
#include "realx.h"
#include "menuhandler.h"
#include "serve.h"
#include "valueboxes.h"

#include "pluginterfaces/vst/ivstplugview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QX_LEAK_CHECK 1
#endif

namespace {

using namespace QXTest;
using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr ParamID kBand630Hz = 16;

class BundleEditor : public BundleEditorFixture
{
protected:
	void SetUp () override
	{
		QX_SKIP_WITHOUT_DISPLAY ();
		BundleEditorFixture::SetUp ();
	}

	void openEditor (QXHost::Embedding embedding = QXHost::Embedding::Reparent)
	{
		QXHost::EditorOptions options;
		options.embedding = embedding;
		BundleEditorFixture::openEditor (options);
	}

	cairo_surface_t* capture ()
	{
		std::string error;
		cairo_surface_t* image = session->window ().capture (&error);
		EXPECT_TRUE (image) << error;
		return image;
	}

	bool serveUntilEnd (ParamID id)
	{
		const std::string end = "end " + std::to_string (id);
		return QXHost::serveUntil (loop, &session->window (),
		                           [&] { return !handler.calls.empty () && handler.calls.back () == end; });
	}
};

TEST_F (BundleEditor, ARealClickOnABandSliderEditsThatBandAtTheHost)
{
	openEditor ();
	auto geometry = band (kBand630Hz);
	ASSERT_TRUE (geometry);
	const auto point = geometry->besideHandle (0.5f, 40.);

	// The host can ask the editor which parameter lies there.
	FUnknownPtr<IParameterFinder> finder (view);
	ASSERT_TRUE (finder);
	ParamID found = 0;
	ASSERT_EQ (finder->findParameter (static_cast<int32> (point.x), static_cast<int32> (point.y), found), kResultTrue);
	EXPECT_EQ (found, kBand630Hz);

	QXHost::FakeInput input (session->window ().connection ());
	ASSERT_TRUE (input.ready ()) << input.error ();
	input.click (session->window ().id (), static_cast<int> (point.x), static_cast<int> (point.y));
	ASSERT_TRUE (QXHost::serveUntil (loop, &session->window (),
	                                 [&] { return !handler.calls.empty () && handler.calls.back () == "end 16"; }));

	EXPECT_EQ (handler.calls.front (), "begin 16");
	EXPECT_GT (controller ()->getParamNormalized (kBand630Hz), 0.5);
	EXPECT_DOUBLE_EQ (handler.performed.back (), controller ()->getParamNormalized (kBand630Hz));
	for (ParamID other : {ParamID (15), ParamID (17)})
		EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (other), 0.5);
}

TEST_F (BundleEditor, APressBesideAHandleCentresItUnderThePointer)
{
	openEditor ();
	auto geometry = band (kBand630Hz);
	ASSERT_TRUE (geometry);
	QXHost::FakeInput input (session->window ().connection ());
	ASSERT_TRUE (input.ready ()) << input.error ();

	for (double distance : {60., -35.}) // above the handle, then below where it went
	{
		const float before = static_cast<float> (controller ()->getParamNormalized (kBand630Hz));
		const auto point = geometry->besideHandle (before, distance);
		const double y = static_cast<int> (point.y);
		handler.calls.clear ();
		input.moveTo (session->window ().id (), static_cast<int> (point.x), static_cast<int> (y));
		input.button (1, true);
		input.sync ();
		ASSERT_TRUE (QXHost::serveUntil (loop, &session->window (), [&] { return handler.calls.size () >= 2; }));

		// Still pressed: the value is the one that centres the handle on the pointer.
		const float value = static_cast<float> (controller ()->getParamNormalized (kBand630Hz));
		EXPECT_NEAR (value, geometry->centredValue (y), 1e-6) << "distance " << distance;
		EXPECT_NEAR (geometry->handleCentre (value), y, 1.) << "distance " << distance;
		EXPECT_NE (value, before);

		input.button (1, false);
		input.sync ();
		ASSERT_TRUE (QXHost::serveUntil (loop, &session->window (), [&] { return handler.calls.back () == "end 16"; }));
		EXPECT_FLOAT_EQ (static_cast<float> (controller ()->getParamNormalized (kBand630Hz)), value);
	}
}

// The wheel's edit gesture is closed by a toolkit timer, which must run on the host's run loop.
TEST_F (BundleEditor, AWheelGestureEndsOnTheHostsTimer)
{
	openEditor ();
	// The sound display's idle timer runs while the editor is open.
	const size_t idle = session->runLoop ().getNbTimers ();
	auto geometry = band (kBand630Hz);
	ASSERT_TRUE (geometry);
	const auto point = geometry->besideHandle (0.5f, 30.);
	QXHost::FakeInput input (session->window ().connection ());
	ASSERT_TRUE (input.ready ()) << input.error ();
	input.click (session->window ().id (), static_cast<int> (point.x), static_cast<int> (point.y), 4);
	ASSERT_TRUE (QXHost::serveUntil (loop, &session->window (), [&] { return handler.calls.size () >= 2; }));
	EXPECT_EQ (handler.calls[0], "begin 16");
	EXPECT_EQ (handler.calls[1], "perform 16");
	EXPECT_GT (controller ()->getParamNormalized (kBand630Hz), 0.5);
	EXPECT_GT (session->runLoop ().getNbTimers (), idle);

	ASSERT_TRUE (QXHost::serveUntil (loop, &session->window (), [&] { return handler.calls.back () == "end 16"; }));
	EXPECT_EQ (session->runLoop ().getNbTimers (), idle);
}

constexpr uint32_t kKeysymUp = 0xff52;
constexpr uint32_t kKeysymEscape = 0xff1b;
constexpr uint32_t kKeysymTab = 0xff09;
constexpr uint32_t kKeysymReturn = 0xff0d;
const std::vector<std::string> kKeyGesture {"begin 16", "perform 16", "end 16"};

TEST_F (BundleEditor, InAnXEmbedEmbedderItPaintsTakesClicksAndTheKeysTheEmbedderPasses)
{
	openEditor (QXHost::Embedding::XEmbed);
	QXHost::XEmbedEmbedder* embedder = session->window ().embedder ();
	ASSERT_TRUE (embedder);
	EXPECT_EQ (embedder->error (), "");
	ASSERT_NE (embedder->client (), 0u);
	EXPECT_EQ (session->window ().mappedChild (), embedder->client ());
	cairo_surface_t* image = capture ();
	ASSERT_TRUE (image);
	EXPECT_NE (pixelAt (image, 20, 20), 0x202020u) << "the editor painted over the host's background";
	cairo_surface_destroy (image);

	auto geometry = band (kBand630Hz);
	ASSERT_TRUE (geometry);
	const auto point = geometry->besideHandle (0.5f, 40.);
	QXHost::FakeInput input (session->window ().connection ());
	ASSERT_TRUE (input.ready ()) << input.error ();
	input.click (session->window ().id (), static_cast<int> (point.x), static_cast<int> (point.y));
	ASSERT_TRUE (serveUntilEnd (kBand630Hz));
	const double clicked = controller ()->getParamNormalized (kBand630Hz);
	EXPECT_GT (clicked, 0.5);

	handler.calls.clear ();
	const uint8_t up = input.keycodeOf (kKeysymUp);
	embedder->sendKey (up, 0, true);
	embedder->sendKey (up, 0, false);
	ASSERT_TRUE (serveUntilEnd (kBand630Hz));
	EXPECT_EQ (handler.calls, kKeyGesture);
	EXPECT_NEAR (controller ()->getParamNormalized (kBand630Hz), clicked + 0.1, 1e-6);
}

TEST_F (BundleEditor, RealKeysMoveTheClickedBandAndEscapeCancelsADrag)
{
	openEditor ();
	auto geometry = band (kBand630Hz);
	ASSERT_TRUE (geometry);
	QXHost::FakeInput input (session->window ().connection ());
	ASSERT_TRUE (input.ready ()) << input.error ();
	const auto point = geometry->besideHandle (0.5f, 40.);
	input.click (session->window ().id (), static_cast<int> (point.x), static_cast<int> (point.y));
	ASSERT_TRUE (serveUntilEnd (kBand630Hz));
	const double clicked = controller ()->getParamNormalized (kBand630Hz);

	handler.calls.clear ();
	input.key (kKeysymUp);
	ASSERT_TRUE (serveUntilEnd (kBand630Hz));
	EXPECT_EQ (handler.calls, kKeyGesture);
	const double raised = controller ()->getParamNormalized (kBand630Hz);
	EXPECT_NEAR (raised, clicked + 0.1, 1e-6);

	// A drag, then Escape while the button is still down: the value comes back, the gesture ends.
	handler.calls.clear ();
	const auto below = geometry->besideHandle (static_cast<float> (raised), -50.);
	input.moveTo (session->window ().id (), static_cast<int> (below.x), static_cast<int> (below.y));
	input.button (1, true);
	input.sync ();
	ASSERT_TRUE (QXHost::serveUntil (loop, &session->window (), [&] { return handler.calls.size () >= 2; }));
	ASSERT_NE (controller ()->getParamNormalized (kBand630Hz), raised);
	input.key (kKeysymEscape);
	ASSERT_TRUE (serveUntilEnd (kBand630Hz));
	EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (kBand630Hz), raised);
	const size_t calls = handler.calls.size ();
	input.button (1, false);
	input.sync ();
	session->serveUntilQuiet ();
	EXPECT_EQ (handler.calls.size (), calls) << "the release belongs to no gesture";
}

TEST_F (BundleEditor, ARightClickOpensTheHostsMenuForTheBandAndEditsNothing)
{
	openEditor ();
	auto geometry = band (kBand630Hz);
	ASSERT_TRUE (geometry);
	const auto point = geometry->besideHandle (0.5f, 40.);
	QXHost::FakeInput input (session->window ().connection ());
	ASSERT_TRUE (input.ready ()) << input.error ();
	input.click (session->window ().id (), static_cast<int> (point.x), static_cast<int> (point.y), 3);
	ASSERT_TRUE (QXHost::serveUntil (loop, &session->window (), [&] { return !handler.menus.empty (); }));
	session->serveUntilQuiet ();

	expectOnlyTheBandsMenuAt (kBand630Hz, point);
}

TEST_F (BundleEditor, TheHostsChangesAreDrawn)
{
	openEditor ();
	auto geometry = band (kBand630Hz);
	ASSERT_TRUE (geometry);
	const auto top = geometry->besideHandle (1.f, -2.);     // just under the handle at the top
	const auto middle = geometry->besideHandle (0.5f, -2.); // just under the handle in the middle

	cairo_surface_t* before = capture ();
	ASSERT_TRUE (before);
	controller ()->setParamNormalized (kBand630Hz, 1.);
	// On a busy machine the server may take a while: serve until the top shows the handle and the
	// middle no longer does.
	const uint32_t topBefore = pixelAt (before, int (top.x), int (top.y) - 4);
	const uint32_t middleBefore = pixelAt (before, int (middle.x), int (middle.y) - 4);
	QXHost::serveUntil (loop, &session->window (), [&] {
		cairo_surface_t* now = capture ();
		const bool moved = now && pixelAt (now, int (top.x), int (top.y) - 4) != topBefore &&
		                   pixelAt (now, int (middle.x), int (middle.y) - 4) != middleBefore;
		if (now)
			cairo_surface_destroy (now);
		return moved;
	});
	session->serveUntilQuiet ();
	cairo_surface_t* after = capture ();
	ASSERT_TRUE (after);

	// The handle left the middle and arrived at the top; the neighbours stayed as they were.
	EXPECT_NE (pixelAt (before, int (middle.x), int (middle.y) - 4),
	           pixelAt (after, int (middle.x), int (middle.y) - 4));
	EXPECT_NE (pixelAt (before, int (top.x), int (top.y) - 4), pixelAt (after, int (top.x), int (top.y) - 4));
	auto neighbour = band (15);
	ASSERT_TRUE (neighbour);
	const auto other = neighbour->besideHandle (0.5f, -2.);
	EXPECT_EQ (pixelAt (before, int (other.x), int (other.y) - 4), pixelAt (after, int (other.x), int (other.y) - 4));
	EXPECT_TRUE (handler.calls.empty ()); // a host change is not echoed back
	cairo_surface_destroy (before);
	cairo_surface_destroy (after);
}

// Typed values with the server's real keys: Shift+Tab (ISO_Left_Tab on the server's keyboard)
// commits a changed text and moves to the previous band, Tab to the next; Escape closes the field,
// after which the keys type nothing. Through an XEmbed embedder, the embedder taking the focus away
// closes the field too.
TEST_F (BundleEditor, RealKeysTypeValuesMoveWithTabAndCancel)
{
	for (const auto embedding : {QXHost::Embedding::Reparent, QXHost::Embedding::XEmbed})
	{
		SCOPED_TRACE (embedding == QXHost::Embedding::XEmbed ? "XEmbed" : "plain child");
		session.reset ();
		handler.calls.clear ();
		for (ParamID id : {kBand630Hz, ParamID (15)})
			controller ()->setParamNormalized (id, 0.5);
		openEditor (embedding);
		QXHost::ValueBox box;
		std::string error;
		ASSERT_TRUE (QXHost::findValueBox (QX_TEST_BUNDLE, kBand630Hz, box, error)) << error;
		QXHost::FakeInput input (session->window ().connection ());
		ASSERT_TRUE (input.ready ()) << input.error ();
		auto typeText = [&] (const std::string& text) {
			for (char c : text)
			{
				ASSERT_TRUE (input.typeCharacter (static_cast<unsigned char> (c)));
				session->serveUntilQuiet ();
			}
		};
		input.click (session->window ().id (), int (box.centreX), int (box.centreY));
		session->serveUntilQuiet ();
		typeText ("-6");
		input.key (kKeysymTab, QXHost::kFakeShift);
		ASSERT_TRUE (serveUntilEnd (kBand630Hz));
		EXPECT_EQ (handler.calls, kKeyGesture);
		EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (kBand630Hz), 0.25);

		handler.calls.clear ();
		typeText ("3");
		input.key (kKeysymTab);
		ASSERT_TRUE (serveUntilEnd (15));
		EXPECT_EQ (handler.calls, (std::vector<std::string> {"begin 15", "perform 15", "end 15"}));
		EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (15), 0.625);

		// Back on 630 Hz: Escape, then keys that reach no field.
		handler.calls.clear ();
		typeText ("9");
		input.key (kKeysymEscape);
		typeText ("1");
		input.key (kKeysymReturn);
		session->serveUntilQuiet ();
		EXPECT_TRUE (handler.calls.empty ());
		EXPECT_DOUBLE_EQ (controller ()->getParamNormalized (kBand630Hz), 0.25);

		if (QXHost::XEmbedEmbedder* embedder = session->window ().embedder ())
		{
			input.click (session->window ().id (), int (box.centreX), int (box.centreY));
			session->serveUntilQuiet ();
			embedder->focusOut ();
			session->serveUntilQuiet ();
			embedder->focusIn ();
			typeText ("2");
			input.key (kKeysymReturn);
			session->serveUntilQuiet ();
			EXPECT_TRUE (handler.calls.empty ()) << "the focus went, and the field with it";
		}
	}
}

// A user's edit of the installed description that the loader cannot fully use (an attribute it
// does not know, a value it cannot read) leaves the editor opening, painting and taking clicks.
TEST (BundleEditorDescription, AnEditedDescriptionWithUnusableAttributesStillOpens)
{
	QX_SKIP_WITHOUT_DISPLAY ();
	namespace fs = std::filesystem;
	const fs::path folder = fs::path (testing::TempDir ()) / "qx_edited_bundle";
	const fs::path bundle = folder / "QX_Morvane.vst3";
	fs::remove_all (folder);
	fs::create_directories (folder);
	fs::copy (QX_TEST_BUNDLE, bundle, fs::copy_options::recursive);
	const fs::path uidesc = bundle / "Contents" / "Resources" / "plug.uidesc";
	std::stringstream text;
	text << std::ifstream (uidesc).rdbuf ();
	std::string edited = text.str ();
	const std::string slider = "<view class=\"CSlider\" ";
	for (size_t at = edited.find (slider); at != std::string::npos; at = edited.find (slider, at + slider.size ()))
		edited.insert (at + slider.size (), "sparkle=\"yes\" ");
	for (size_t at = edited.find ("zoom-factor=\"10\""); at != std::string::npos;
	     at = edited.find ("zoom-factor=\"10\""))
		edited.replace (at, std::strlen ("zoom-factor=\"10\""), "zoom-factor=\"lots\"");
	std::ofstream (uidesc) << edited;

	std::string error;
	auto module = QXHost::HostModule::load (bundle.string (), error);
	ASSERT_TRUE (module) << error;
	auto plugin = QXHost::PluginInstance::create (module, error);
	ASSERT_TRUE (plugin) << error;
	MenuHandler handler;
	plugin->controller ()->setComponentHandler (&handler);
	{
		QXHost::PollLoop loop;
		auto view = owned (plugin->controller ()->createView (ViewType::kEditor));
		ASSERT_TRUE (view) << "the editor opens";
		auto session = QXHost::EditorSession::open (view, loop, {}, &error);
		ASSERT_TRUE (session) << error;
		ASSERT_TRUE (session->waitForFirstPaint ());
		auto geometry = BandSliderGeometry::load (bundle.string (), static_cast<int32_t> (kBand630Hz), error);
		ASSERT_TRUE (geometry) << error;
		const auto point = geometry->besideHandle (0.5f, 40.);
		QXHost::FakeInput input (session->window ().connection ());
		ASSERT_TRUE (input.ready ()) << input.error ();
		input.click (session->window ().id (), static_cast<int> (point.x), static_cast<int> (point.y));
		EXPECT_TRUE (QXHost::serveUntil (loop, &session->window (),
		                                 [&] { return !handler.calls.empty () && handler.calls.back () == "end 16"; }));
		session.reset ();
	}
	plugin->controller ()->setComponentHandler (nullptr);
	plugin.reset ();
	module.reset ();
	fs::remove_all (folder);
}

TEST_F (BundleEditor, OpeningAndClosingManyTimesLeavesNothingBehind)
{
	auto geometry = band (kBand630Hz);
	ASSERT_TRUE (geometry);
	for (int round = 0; round < 25; ++round)
	{
		openEditor ();
		if (round % 5 == 0)
		{
			// Now and then with an edit, which runs through the binding and the host's handler.
			QXHost::FakeInput input (session->window ().connection ());
			const auto point =
			    geometry->besideHandle (static_cast<float> (controller ()->getParamNormalized (kBand630Hz)), 10.);
			input.click (session->window ().id (), static_cast<int> (point.x), static_cast<int> (point.y));
			ASSERT_TRUE (QXHost::serveUntil (loop, &session->window (), [&] {
				return !handler.calls.empty () && handler.calls.back () == "end 16";
			}));
			handler.calls.clear ();
		}
		session->close ();
		EXPECT_EQ (session->runLoop ().getNbEventHandlers (), 0u) << "round " << round;
		EXPECT_EQ (session->runLoop ().getNbTimers (), 0u) << "round " << round;
		session.reset ();
		view = nullptr;
	}
#ifdef QX_LEAK_CHECK
	geometry.reset ();
	QXHost::releaseGraphicsCaches (); // no editor is open: only real leaks remain
	EXPECT_EQ (__lsan_do_recoverable_leak_check (), 0) << "LeakSanitizer found leaks (see its report above)";
#endif
}

} // namespace
