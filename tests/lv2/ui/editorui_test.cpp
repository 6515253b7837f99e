// The LV2 UI module loaded as an LV2 host loads it (dlopen, lv2ui_descriptor), instantiated in a
// real X11 window: it opens as a child of the host's window and tells its size, paints, shows the
// host's port values without writing them back, writes what a real click edits as the port's
// plain value, asks for the sound over the atom port and shows the answers, and leaves no window.
#include "bandslider.h"
#include "fakeinput.h"
#include "realx.h"
#include "uihost.h"

#include "lv2/common/qxlv2editorsettings.h"
#include "lv2/common/qxlv2ports.h"
#include "lv2/common/qxlv2sound.h"
#include "source/plugeditorsettings.h"

#include "lib/cframe.h"
#include "lib/cmeterview.h"
#include "lib/cresponseview.h"
#include "lib/controls/ccontrol.h"
#include "uidescription/uidescription.h"

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace QXTest;

const std::string kBundle = QX_TEST_LV2_BUNDLE;
const std::string kDescription = kBundle + "/plug.uidesc";
constexpr uint32_t kBand630Hz = 16; // parameter ID; port 20
constexpr float kSix = 6.f;

// Where a view of the editor lies (editor coordinates), found in the bundle's description with the
// toolkit: the first view for which `match` holds.
template <typename Match>
VSTGUI::CRect viewRect (Match match)
{
	using namespace VSTGUI;
	UIDescription description (kDescription);
	CPoint size;
	if (!description.parse () || !description.getTemplateSize ("view", size))
		return {};
	CFrame* frame = new CFrame (CRect (0., 0., size.x, size.y));
	std::string error;
	CView* view = description.createView ("view", nullptr, &error);
	CRect found;
	if (view)
	{
		frame->addView (view);
		std::vector<CView*> views;
		frame->getChildViewsOfType<CView> (views, true);
		for (CView* candidate : views)
			if (match (candidate))
			{
				// The view's rectangle is in its parent's coordinates, which localToFrame converts.
				CPoint origin = candidate->getViewSize ().getTopLeft ();
				candidate->localToFrame (origin);
				found =
				    CRect (origin.x, origin.y, origin.x + candidate->getWidth (), origin.y + candidate->getHeight ());
				break;
			}
	}
	frame->close ();
	return found;
}

// How many pixels differ between two pictures inside a rectangle.
int differingPixels (cairo_surface_t* a, cairo_surface_t* b, const VSTGUI::CRect& area)
{
	int count = 0;
	for (int y = static_cast<int> (area.top); y < static_cast<int> (area.bottom); ++y)
		for (int x = static_cast<int> (area.left); x < static_cast<int> (area.right); ++x)
			count += pixelAt (a, x, y) != pixelAt (b, x, y);
	return count;
}

class LV2EditorUI : public testing::Test
{
protected:
	void SetUp () override
	{
		QX_SKIP_WITHOUT_DISPLAY ();
		host = std::make_unique<UIHost> (kBundle);
		ASSERT_TRUE (host->descriptor ()) << host->error ();
	}

	void TearDown () override
	{
		if (!host || !host->window ())
			return;
		const xcb_window_t parent = host->window ()->id ();
		host->cleanup ();
		// Nothing of the UI is left in the host's window (destroyed through the UI's own connection to
		// the server, so seen here a moment later).
		for (int round = 0; round < 500 && children (parent) != 0; ++round)
			::usleep (10000);
		EXPECT_EQ (children (parent), 0);
		host.reset ();
	}

	void open (const UIHost::Options& options = {})
	{
		ASSERT_TRUE (host->instantiate (options)) << host->error ();
		// Painted: the window no longer shows one colour.
		ASSERT_TRUE (host->serveUntil ([&] {
			cairo_surface_t* image = capture ();
			bool painted = false;
			if (image)
			{
				const uint32_t first = pixelAt (image, 0, 0);
				for (int y = 0; y < host->resizedHeight () && !painted; y += 7)
					for (int x = 0; x < host->resizedWidth () && !painted; x += 7)
						painted = pixelAt (image, x, y) != first;
				cairo_surface_destroy (image);
			}
			return painted;
		}));
	}

	cairo_surface_t* capture ()
	{
		std::string error;
		cairo_surface_t* image = host->window ()->capture (&error);
		EXPECT_TRUE (image) << error;
		return image;
	}

	int children (xcb_window_t window)
	{
		xcb_connection_t* connection = host->window ()->connection ();
		xcb_query_tree_reply_t* tree = xcb_query_tree_reply (connection, xcb_query_tree (connection, window), nullptr);
		if (!tree)
			return -1;
		const int count = xcb_query_tree_children_length (tree);
		free (tree);
		return count;
	}

	std::unique_ptr<UIHost> host;
};

TEST_F (LV2EditorUI, OpensAsAChildOfTheHostsWindowAtTheEditorsSizeAndIdlesWhileOpen)
{
	open ();
	ASSERT_NE (host->widget (), 0u);
	xcb_connection_t* connection = host->window ()->connection ();
	xcb_query_tree_reply_t* tree =
	    xcb_query_tree_reply (connection, xcb_query_tree (connection, host->widget ()), nullptr);
	ASSERT_TRUE (tree);
	EXPECT_EQ (tree->parent, host->window ()->id ());
	free (tree);

	// The host was told the size of the editor's window (ui:resize), which is the description's.
	xcb_get_geometry_reply_t* geometry =
	    xcb_get_geometry_reply (connection, xcb_get_geometry (connection, host->widget ()), nullptr);
	ASSERT_TRUE (geometry);
	EXPECT_EQ (host->resizedWidth (), geometry->width);
	EXPECT_EQ (host->resizedHeight (), geometry->height);
	EXPECT_EQ (geometry->width, 1294);
	EXPECT_EQ (geometry->height, 562);
	free (geometry);

	EXPECT_EQ (host->idle (), 0);
	// A host that resizes the UI gets an answer, and the window stays as it is.
	const auto* resize = static_cast<const LV2UI_Resize*> (host->descriptor ()->extension_data (LV2_UI__resize));
	ASSERT_TRUE (resize);
	EXPECT_EQ (resize->ui_resize (host->handle (), 1294, 562), 0);
	EXPECT_EQ (host->idle (), 0);
}

// The host destroys its window without cleaning the UI up first: idle says the UI is closed, and
// cleaning up after that is safe.
TEST_F (LV2EditorUI, WhenTheHostsWindowIsDestroyedIdleSaysItIsClosed)
{
	open ();
	EXPECT_EQ (host->idle (), 0);
	xcb_connection_t* connection = host->window ()->connection ();
	xcb_destroy_window (connection, host->window ()->id ());
	xcb_flush (connection);
	EXPECT_TRUE (host->serveUntil ([&] { return host->idle () != 0; }));
	host->cleanup ();
	host.reset (); // nothing is left to look at in the destroyed window
}

// A host that gives no parent shows the UI (ui:showInterface): the editor opens as a top-level
// window titled with the plug-in's name, hide closes it, and once the window manager closes it
// (killing its connection) idle says so.
TEST_F (LV2EditorUI, ShownWithoutAParentItIsAWindowOfItsOwn)
{
	UIHost::Options options;
	options.parent = false;
	ASSERT_TRUE (host->instantiate (options)) << host->error ();
	EXPECT_EQ (host->widget (), 0u);
	const auto* show =
	    static_cast<const LV2UI_Show_Interface*> (host->descriptor ()->extension_data (LV2_UI__showInterface));
	ASSERT_TRUE (show);
	xcb_connection_t* connection = host->window ()->connection ();
	const xcb_window_t root = xcb_setup_roots_iterator (xcb_get_setup (connection)).data->root;
	// The top-level window named "qx Morvane", 0 when there is none.
	auto ownWindow = [&] {
		xcb_window_t found = 0;
		xcb_query_tree_reply_t* tree = xcb_query_tree_reply (connection, xcb_query_tree (connection, root), nullptr);
		if (!tree)
			return found;
		const xcb_window_t* children = xcb_query_tree_children (tree);
		for (int i = 0; i < xcb_query_tree_children_length (tree) && !found; ++i)
		{
			xcb_get_property_reply_t* name = xcb_get_property_reply (
			    connection, xcb_get_property (connection, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64),
			    nullptr);
			if (name && std::string (static_cast<const char*> (xcb_get_property_value (name)),
			                         static_cast<size_t> (xcb_get_property_value_length (name))) == "qx Morvane")
				found = children[i];
			free (name);
		}
		free (tree);
		return found;
	};
	EXPECT_EQ (ownWindow (), 0u);

	ASSERT_EQ (show->show (host->handle ()), 0);
	ASSERT_TRUE (host->serveUntil ([&] { return ownWindow () != 0; }));
	xcb_get_geometry_reply_t* geometry =
	    xcb_get_geometry_reply (connection, xcb_get_geometry (connection, ownWindow ()), nullptr);
	ASSERT_TRUE (geometry);
	EXPECT_EQ (geometry->width, 1294);
	EXPECT_EQ (geometry->height, 562);
	free (geometry);
	EXPECT_EQ (host->idle (), 0);
	EXPECT_EQ (show->show (host->handle ()), 0); // already shown: nothing more

	EXPECT_EQ (show->hide (host->handle ()), 0);
	EXPECT_TRUE (host->serveUntil ([&] { return ownWindow () == 0; }));
	EXPECT_EQ (host->idle (), 0);

	ASSERT_EQ (show->show (host->handle ()), 0);
	ASSERT_TRUE (host->serveUntil ([&] { return ownWindow () != 0; }));
	xcb_kill_client (connection, ownWindow ());
	xcb_flush (connection);
	EXPECT_TRUE (host->serveUntil ([&] { return host->idle () != 0; }));
	EXPECT_EQ (show->hide (host->handle ()), 0);
}

TEST_F (LV2EditorUI, AtTheHostsScaleFactorItOpensLarger)
{
	UIHost::Options options;
	options.scaleFactor = 1.5f;
	open (options);
	EXPECT_EQ (host->resizedWidth (), 1941); // 1294 x 1.5
	EXPECT_EQ (host->resizedHeight (), 843);
	xcb_connection_t* connection = host->window ()->connection ();
	xcb_get_geometry_reply_t* geometry =
	    xcb_get_geometry_reply (connection, xcb_get_geometry (connection, host->widget ()), nullptr);
	ASSERT_TRUE (geometry);
	EXPECT_EQ (geometry->width, 1941);
	EXPECT_EQ (geometry->height, 843);
	free (geometry);
}

TEST_F (LV2EditorUI, TheHostsPortValuesAreShownAndNotWrittenBack)
{
	open ();
	std::string error;
	auto band = BandSliderGeometry::loadDescription (kDescription, kBand630Hz, error);
	ASSERT_TRUE (band) << error;
	auto neighbour = BandSliderGeometry::loadDescription (kDescription, kBand630Hz - 1, error);
	ASSERT_TRUE (neighbour) << error;
	const auto top = band->besideHandle (1.f, -2.);
	const auto middle = band->besideHandle (0.5f, -2.);
	const auto other = neighbour->besideHandle (0.5f, -2.);
	host->serveFor (100);
	const size_t writesBefore = host->controlWrites ().size ();
	cairo_surface_t* before = capture ();
	ASSERT_TRUE (before);

	// +12 dB, the top of the range, as a plain value.
	host->portEvent (QXLV2::controlPort (kBand630Hz), 12.f);
	EXPECT_TRUE (host->serveUntil ([&] {
		cairo_surface_t* now = capture ();
		const bool moved =
		    now && pixelAt (now, int (top.x), int (top.y) - 4) != pixelAt (before, int (top.x), int (top.y) - 4) &&
		    pixelAt (now, int (middle.x), int (middle.y) - 4) != pixelAt (before, int (middle.x), int (middle.y) - 4);
		if (now)
			cairo_surface_destroy (now);
		return moved;
	}));
	cairo_surface_t* after = capture ();
	ASSERT_TRUE (after);
	EXPECT_EQ (pixelAt (before, int (other.x), int (other.y) - 4), pixelAt (after, int (other.x), int (other.y) - 4));
	cairo_surface_destroy (after);

	// What does not fit a control port is ignored, and so is a value that is not a number (the
	// plug-in keeps its port's last value too): the handle stays at the top.
	const double twoValues[2] = {1., 2.};
	host->portEvent (QXLV2::controlPort (kBand630Hz), sizeof twoValues, 0, twoValues);
	host->portEvent (QXLV2::kNumPorts + 3, 1.f);
	host->portEvent (QXLV2::kInL, 1.f);
	host->portEvent (QXLV2::controlPort (kBand630Hz), std::numeric_limits<float>::quiet_NaN ());
	host->serveFor (200);
	after = capture ();
	ASSERT_TRUE (after);
	EXPECT_NE (pixelAt (after, int (middle.x), int (middle.y) - 4),
	           pixelAt (before, int (middle.x), int (middle.y) - 4));
	cairo_surface_destroy (after);
	// Beyond the range counts as its end: -100 dB puts the handle at the bottom, which 0 dB leaves.
	const auto bottom = band->besideHandle (0.f, 2.);
	host->portEvent (QXLV2::controlPort (kBand630Hz), -100.f);
	EXPECT_TRUE (host->serveUntil ([&] {
		cairo_surface_t* now = capture ();
		const bool there = now && pixelAt (now, int (bottom.x), int (bottom.y) + 4) !=
		                              pixelAt (before, int (bottom.x), int (bottom.y) + 4);
		if (now)
			cairo_surface_destroy (now);
		return there;
	}));
	host->portEvent (QXLV2::controlPort (kBand630Hz), 0.f);
	EXPECT_TRUE (host->serveUntil ([&] {
		cairo_surface_t* now = capture ();
		const bool back = now && pixelAt (now, int (middle.x), int (middle.y) - 4) ==
		                             pixelAt (before, int (middle.x), int (middle.y) - 4);
		if (now)
			cairo_surface_destroy (now);
		return back;
	}));
	cairo_surface_destroy (before);

	EXPECT_EQ (host->controlWrites ().size (), writesBefore); // nothing echoed back to the host
}

TEST_F (LV2EditorUI, ARealClickOnABandWritesItsPlainValueBetweenTouches)
{
	open ();
	std::string error;
	auto band = BandSliderGeometry::loadDescription (kDescription, kBand630Hz, error);
	ASSERT_TRUE (band) << error;
	const auto point = band->besideHandle (0.5f, 40.);

	QXHost::FakeInput input (host->window ()->connection ());
	ASSERT_TRUE (input.ready ()) << input.error ();
	input.click (host->window ()->id (), static_cast<int> (point.x), static_cast<int> (point.y));
	const uint32_t port = QXLV2::controlPort (kBand630Hz);
	ASSERT_TRUE (host->serveUntil ([&] { return !host->touches ().empty () && !host->touches ().back ().second; }));

	const auto writes = host->controlWrites ();
	ASSERT_FALSE (writes.empty ());
	for (const PortWrite& write : writes)
	{
		EXPECT_EQ (write.port, port);
		EXPECT_EQ (write.bytes.size (), sizeof (float));
	}
	// The handle centred under the pointer, 40 pixels above the middle: a boost in dB, in range.
	const float expected = static_cast<float> (-12. + 24. * band->centredValue (point.y));
	EXPECT_GT (writes.back ().plain (), 0.5f);
	EXPECT_LE (writes.back ().plain (), 12.f);
	EXPECT_NEAR (writes.back ().plain (), expected, 1e-4f);
	ASSERT_EQ (host->touches ().size (), 2u);
	EXPECT_EQ (host->touches ().front (), std::make_pair (port, true));
	EXPECT_EQ (host->touches ().back (), std::make_pair (port, false));

	// A right-click asks the host for a context menu, which an LV2 host has none of: nothing is
	// edited.
	input.click (host->window ()->id (), static_cast<int> (point.x), static_cast<int> (point.y) - 30, 3);
	host->serveFor (200);
	EXPECT_EQ (host->controlWrites ().size (), writes.size ());
	EXPECT_EQ (host->touches ().size (), 2u);
}

TEST_F (LV2EditorUI, TheBypassButtonWritesTheEnabledPortInverted)
{
	open ();
	const VSTGUI::CRect bypass = viewRect ([] (VSTGUI::CView* view) {
		auto control = dynamic_cast<VSTGUI::CControl*> (view);
		return control && control->getTag () == 32;
	});
	ASSERT_FALSE (bypass.isEmpty ());
	QXHost::FakeInput input (host->window ()->connection ());
	ASSERT_TRUE (input.ready ()) << input.error ();
	// What the button looks like, a little inside its frame.
	auto look = [&] {
		cairo_surface_t* now = capture ();
		const uint32_t pixel = now ? pixelAt (now, int (bypass.left) + 6, int (bypass.top) + 6) : 0;
		if (now)
			cairo_surface_destroy (now);
		return pixel;
	};
	auto click = [&] {
		input.click (host->window ()->id (), int (bypass.getCenter ().x), int (bypass.getCenter ().y));
	};
	const uint32_t processingLook = look ();

	click ();
	ASSERT_TRUE (host->serveUntil ([&] { return !host->controlWrites ().empty () && look () != processingLook; }));
	const uint32_t bypassedLook = look ();
	EXPECT_EQ (host->controlWrites ().back ().port, QXLV2::kEnabled);
	EXPECT_EQ (host->controlWrites ().back ().plain (), 0.f); // bypassed: not processing

	click ();
	ASSERT_TRUE (host->serveUntil ([&] { return host->controlWrites ().size () >= 2 && look () == processingLook; }));
	EXPECT_EQ (host->controlWrites ().back ().port, QXLV2::kEnabled);
	EXPECT_EQ (host->controlWrites ().back ().plain (), 1.f);

	// The host's `enabled` at 0 shows the bypass on again, and is not written back.
	host->portEvent (QXLV2::kEnabled, 0.f);
	EXPECT_TRUE (host->serveUntil ([&] { return look () == bypassedLook; }));
	// A toggled port is on above zero: 0.25 is processing.
	host->portEvent (QXLV2::kEnabled, 0.25f);
	EXPECT_TRUE (host->serveUntil ([&] { return look () == processingLook; }));
	EXPECT_EQ (host->controlWrites ().size (), 2u);
}

LV2_URID otypeOf (const PortWrite& write)
{
	return reinterpret_cast<const LV2_Atom_Object*> (write.bytes.data ())->body.otype;
}

class SoundAtoms
{
public:
	explicit SoundAtoms (UIHost& uiHost) : host (uiHost) { lv2_atom_forge_init (&forge, uiHost.mapFeature ()); }

	// An answer as the plug-in writes it: frames of the four channels, all at one level.
	std::vector<uint8_t> answer (int64_t firstFrame, int frames, float level, LV2_URID childType = 0,
	                             double sampleRate = 48000.)
	{
		std::vector<float> values (static_cast<size_t> (frames) * QXLV2::kSoundValuesPerFrame, level);
		std::vector<uint8_t> buffer (values.size () * sizeof (float) + 512);
		lv2_atom_forge_set_buffer (&forge, buffer.data (), buffer.size ());
		LV2_Atom_Forge_Frame frame;
		lv2_atom_forge_object (&forge, &frame, 0, host.map (QXLV2::kSoundDataUri));
		lv2_atom_forge_key (&forge, host.map (QXLV2::kSampleRateUri));
		lv2_atom_forge_double (&forge, sampleRate);
		lv2_atom_forge_key (&forge, host.map (QXLV2::kFirstFrameUri));
		lv2_atom_forge_long (&forge, firstFrame);
		lv2_atom_forge_key (&forge, host.map (QXLV2::kDroppedUri));
		lv2_atom_forge_long (&forge, 0);
		lv2_atom_forge_key (&forge, host.map (QXLV2::kFramesUri));
		lv2_atom_forge_vector (&forge, sizeof (float), childType ? childType : forge.Float,
		                       static_cast<uint32_t> (values.size ()), values.data ());
		lv2_atom_forge_pop (&forge, &frame);
		const auto* atom = reinterpret_cast<const LV2_Atom*> (buffer.data ());
		buffer.resize (sizeof (LV2_Atom) + atom->size);
		return buffer;
	}

private:
	UIHost& host;
	LV2_Atom_Forge forge {};
};

TEST_F (LV2EditorUI, ItAsksForTheSoundOverTheAtomPortAndShowsTheAnswers)
{
	open ();
	const LV2_URID eventTransfer = host->map (LV2_ATOM__eventTransfer);
	// Requests: objects of the request type, written to sound_request as events (besides the
	// editor's settings, which travel there too).
	auto soundRequest = [&] (const PortWrite& write) {
		return write.port == QXLV2::kSoundRequest &&
		       !(write.bytes.size () >= sizeof (LV2_Atom_Object) &&
		         (otypeOf (write) == host->map (QXLV2::kEditorSettingsRequestUri) ||
		          otypeOf (write) == host->map (QXLV2::kEditorSettingsUri)));
	};
	ASSERT_TRUE (host->serveUntil ([&] {
		for (const PortWrite& write : host->writes ())
			if (soundRequest (write))
				return true;
		return false;
	}));
	for (const PortWrite& write : host->writes ())
	{
		if (!soundRequest (write))
			continue;
		EXPECT_EQ (write.protocol, eventTransfer);
		ASSERT_EQ (write.bytes.size (), sizeof (LV2_Atom_Object));
		const auto* object = reinterpret_cast<const LV2_Atom_Object*> (write.bytes.data ());
		EXPECT_EQ (object->atom.type, host->map (LV2_ATOM__Object));
		EXPECT_EQ (object->atom.size, sizeof (LV2_Atom_Object_Body));
		EXPECT_EQ (object->body.otype, host->map (QXLV2::kSoundRequestUri));
	}

	const VSTGUI::CRect meters =
	    viewRect ([] (VSTGUI::CView* view) { return dynamic_cast<VSTGUI::CMeterView*> (view); });
	ASSERT_FALSE (meters.isEmpty ());
	host->serveFor (100);
	cairo_surface_t* before = capture ();
	ASSERT_TRUE (before);

	// Answers that do not fit are ignored, whole: the meters stay as they are.
	SoundAtoms atoms (*host);
	std::vector<uint8_t> good = atoms.answer (0, 2400, 0.5f);
	std::vector<uint8_t> wrongChild = atoms.answer (0, 2400, 0.5f, host->map (LV2_ATOM__Int));
	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
		uint32_t size;
		uint32_t protocol;
	};
	std::vector<uint8_t> longerThanGiven = good;
	std::vector<uint8_t> otherObject = good;
	reinterpret_cast<LV2_Atom_Object*> (otherObject.data ())->body.otype = host->map (QXLV2::kSoundRequestUri);
	std::vector<uint8_t> framesPastTheObject = good;
	reinterpret_cast<LV2_Atom*> (framesPastTheObject.data ())->size -= 64;
	const std::vector<Case> ignored = {
	    {"a control value's protocol", good, static_cast<uint32_t> (good.size ()), 0},
	    {"the size cut short", longerThanGiven, static_cast<uint32_t> (good.size () / 2), eventTransfer},
	    {"another object type", otherObject, static_cast<uint32_t> (good.size ()), eventTransfer},
	    {"frames that are no floats", wrongChild, static_cast<uint32_t> (wrongChild.size ()), eventTransfer},
	    {"frames reaching past the object", framesPastTheObject, static_cast<uint32_t> (good.size ()), eventTransfer},
	    {"too short for an object", good, 8u, eventTransfer},
	};
	for (const Case& bad : ignored)
		host->portEvent (QXLV2::kSoundData, bad.size, bad.protocol, bad.bytes.data ());
	host->serveFor (200);
	cairo_surface_t* unchanged = capture ();
	ASSERT_TRUE (unchanged);
	EXPECT_EQ (differingPixels (before, unchanged, meters), 0);
	cairo_surface_destroy (unchanged);

	// A fitting answer at half scale shows on the meters.
	host->portEvent (QXLV2::kSoundData, static_cast<uint32_t> (good.size ()), eventTransfer, good.data ());
	EXPECT_TRUE (host->serveUntil ([&] {
		cairo_surface_t* now = capture ();
		const bool shown = now && differingPixels (before, now, meters) > 100;
		if (now)
			cairo_surface_destroy (now);
		return shown;
	}));
	cairo_surface_destroy (before);
}

// The editor's settings that the UI wrote to sound_request as settings messages, in order.
std::vector<PlugEditorSettings> settingsWritten (UIHost& host)
{
	std::vector<PlugEditorSettings> found;
	for (const PortWrite& write : host.writes ())
	{
		if (write.port != QXLV2::kSoundRequest || write.bytes.size () < sizeof (LV2_Atom_Object) ||
		    otypeOf (write) != host.map (QXLV2::kEditorSettingsUri))
			continue;
		const LV2_Atom* chunk = nullptr;
		lv2_atom_object_get (reinterpret_cast<const LV2_Atom_Object*> (write.bytes.data ()),
		                     host.map (QXLV2::kEditorSettingsKeyUri), &chunk, 0);
		EXPECT_EQ (write.protocol, host.map (LV2_ATOM__eventTransfer));
		EXPECT_TRUE (chunk && chunk->type == host.map (LV2_ATOM__Chunk));
		if (chunk)
			found.push_back (PlugEditorSettings::fromBytes (reinterpret_cast<const uint8_t*> (chunk + 1), chunk->size));
	}
	return found;
}

// The plug-in's answer to a settings request.
std::vector<uint8_t> settingsAnswer (UIHost& host, const PlugEditorSettings& settings)
{
	const std::vector<uint8_t> block = settings.toBytes ();
	std::vector<uint8_t> buffer (block.size () + 256);
	LV2_Atom_Forge forge;
	lv2_atom_forge_init (&forge, host.mapFeature ());
	lv2_atom_forge_set_buffer (&forge, buffer.data (), buffer.size ());
	LV2_Atom_Forge_Frame frame;
	lv2_atom_forge_object (&forge, &frame, 0, host.map (QXLV2::kEditorSettingsUri));
	lv2_atom_forge_key (&forge, host.map (QXLV2::kEditorSettingsKeyUri));
	lv2_atom_forge_atom (&forge, static_cast<uint32_t> (block.size ()), host.map (LV2_ATOM__Chunk));
	lv2_atom_forge_write (&forge, block.data (), static_cast<uint32_t> (block.size ()));
	lv2_atom_forge_pop (&forge, &frame);
	buffer.resize (sizeof (LV2_Atom) + reinterpret_cast<const LV2_Atom*> (buffer.data ())->size);
	return buffer;
}

// Where a segment of the analyser's choices (`tag`, the segment `index` of `count`, stacked or side
// by side) lies, at a zoom.
VSTGUI::CPoint segmentPoint (int32_t tag, int index, int count, bool vertical, double zoom)
{
	const VSTGUI::CRect buttons = viewRect ([tag] (VSTGUI::CView* view) {
		auto* control = dynamic_cast<VSTGUI::CControl*> (view);
		return control && control->getTag () == tag;
	});
	EXPECT_FALSE (buttons.isEmpty ());
	const double along = (index + 0.5) / count;
	return VSTGUI::CPoint (zoom * (vertical ? buttons.getCenter ().x : buttons.left + along * buttons.getWidth ()),
	                       zoom * (vertical ? buttons.top + along * buttons.getHeight () : buttons.getCenter ().y));
}

// A change of the editor's settings goes to the plug-in; a new UI asks the plug-in for the
// settings it keeps, and its answer sets the zoom (the size the host is told) and the analyser.
TEST_F (LV2EditorUI, TheEditorsSettingsAreKeptByThePlugInAndANewUIStartsWithThem)
{
	constexpr int32_t kAnalyserTag = 1001;
	constexpr int32_t kSpeedTag = 1002;
	open ();
	auto asked = [&] {
		int requests = 0;
		for (const PortWrite& write : host->writes ())
			if (write.port == QXLV2::kSoundRequest && write.bytes.size () == sizeof (LV2_Atom_Object) &&
			    otypeOf (write) == host->map (QXLV2::kEditorSettingsRequestUri))
				++requests;
		return requests;
	};
	EXPECT_EQ (asked (), 1);
	EXPECT_TRUE (settingsWritten (*host).empty ()) << "nothing changed yet";

	// A real click on the analyser's "OFF".
	auto click = [&] (const VSTGUI::CPoint& point) {
		QXHost::FakeInput input (host->window ()->connection ());
		ASSERT_TRUE (input.ready ()) << input.error ();
		input.click (host->window ()->id (), static_cast<int> (point.x), static_cast<int> (point.y));
	};
	click (segmentPoint (kAnalyserTag, 0, 3, true, 1.));
	ASSERT_TRUE (host->serveUntil ([&] { return !settingsWritten (*host).empty (); }));
	EXPECT_EQ (settingsWritten (*host).back ().analyser, PlugEditorSettings::Analyser::off);

	// A new UI, and the plug-in's answer: the analyser off, at 75 %.
	const xcb_window_t firstParent = host->window ()->id ();
	host->cleanup ();
	for (int round = 0; round < 500 && children (firstParent) != 0; ++round)
		::usleep (10000);
	host = std::make_unique<UIHost> (kBundle);
	open ();
	EXPECT_EQ (asked (), 1);
	EXPECT_EQ (host->resizedWidth (), 1294);
	PlugEditorSettings stored;
	stored.analyser = PlugEditorSettings::Analyser::off;
	stored.zoomPercent = 75;
	// Answers that are not settings blocks are ignored.
	std::vector<uint8_t> answer = settingsAnswer (*host, stored);
	std::vector<uint8_t> notAChunk = answer;
	const uint32_t eventTransfer = host->map (LV2_ATOM__eventTransfer);
	auto* property = reinterpret_cast<LV2_Atom_Property_Body*> (notAChunk.data () + sizeof (LV2_Atom_Object));
	property->value.type = host->map (LV2_ATOM__String);
	host->portEvent (QXLV2::kSoundData, static_cast<uint32_t> (notAChunk.size ()), eventTransfer, notAChunk.data ());
	host->portEvent (QXLV2::kSoundData, static_cast<uint32_t> (answer.size () / 2), eventTransfer, answer.data ());
	host->serveFor (100);
	EXPECT_EQ (host->resizedWidth (), 1294);

	host->portEvent (QXLV2::kSoundData, static_cast<uint32_t> (answer.size ()), eventTransfer, answer.data ());
	ASSERT_TRUE (host->serveUntil ([&] { return host->resizedWidth () != 1294; }));
	EXPECT_NEAR (host->resizedWidth (), 1294 * 0.75, 1.);
	EXPECT_NEAR (host->resizedHeight (), 562 * 0.75, 1.);
	host->serveFor (100);
	EXPECT_TRUE (settingsWritten (*host).empty ()) << "the plug-in's own settings are not sent back";

	// The next change carries the stored settings with it: the editor holds them.
	click (segmentPoint (kSpeedTag, 1, 2, false, 0.75));
	ASSERT_TRUE (host->serveUntil ([&] { return !settingsWritten (*host).empty (); }));
	const PlugEditorSettings changed = settingsWritten (*host).back ();
	EXPECT_EQ (changed.speed, PlugEditorSettings::Speed::fast);
	EXPECT_EQ (changed.analyser, PlugEditorSettings::Analyser::off);
	EXPECT_EQ (changed.zoomPercent, 75);
}

// The response is drawn for the rate in the host's options: without one the editor says what it
// assumes, and at 22.05 kHz the curve ends at 11.025 kHz.
TEST_F (LV2EditorUI, TheResponseIsDrawnForTheHostsSampleRate)
{
	const VSTGUI::CRect area =
	    viewRect ([] (VSTGUI::CView* view) { return dynamic_cast<VSTGUI::CResponseView*> (view); });
	ASSERT_FALSE (area.isEmpty ());
	std::vector<std::vector<uint32_t>> drawn;
	for (float rate : {48000.f, 0.f, 22050.f})
	{
		UIHost::Options options;
		options.sampleRate = rate;
		open (options);
		host->serveFor (300);
		cairo_surface_t* image = capture ();
		ASSERT_TRUE (image);
		std::vector<uint32_t> pixels;
		for (int y = int (area.top); y < int (area.bottom); ++y)
			for (int x = int (area.left); x < int (area.right); ++x)
				pixels.push_back (pixelAt (image, x, y));
		cairo_surface_destroy (image);
		drawn.push_back (pixels);
		host->cleanup ();
		host = std::make_unique<UIHost> (kBundle);
	}
	EXPECT_NE (drawn[0], drawn[1]) << "the same drawing with and without the host's rate";
	EXPECT_NE (drawn[0], drawn[2]) << "the same drawing at 48 kHz and 22.05 kHz";

	// Without the host's rate, the plug-in's first answer tells it: at 22.05 kHz the drawing is the
	// one for the host's option of 22.05 kHz.
	open (UIHost::Options {true, true, 0.f});
	SoundAtoms atoms (*host);
	const std::vector<uint8_t> answer = atoms.answer (0, 256, 0.f, 0, 22050.);
	host->portEvent (QXLV2::kSoundData, static_cast<uint32_t> (answer.size ()), host->map (LV2_ATOM__eventTransfer),
	                 answer.data ());
	EXPECT_TRUE (host->serveUntil ([&] {
		cairo_surface_t* image = capture ();
		std::vector<uint32_t> pixels;
		for (int y = int (area.top); image && y < int (area.bottom); ++y)
			for (int x = int (area.left); x < int (area.right); ++x)
				pixels.push_back (pixelAt (image, x, y));
		if (image)
			cairo_surface_destroy (image);
		return pixels == drawn[2];
	}));
}

TEST_F (LV2EditorUI, WithoutUridMapItOpensAndAsksForNoSound)
{
	UIHost::Options options;
	options.map = false;
	open (options);
	host->serveFor (300);
	EXPECT_TRUE (host->writes ().empty ());
}

TEST (LV2EditorUIEntry, TheDescriptorNamesTheUIAndItsInterfacesAndRefusesWhatItCannotOpen)
{
	UIHost host (kBundle);
	ASSERT_TRUE (host.descriptor ()) << host.error ();
	EXPECT_STREQ (host.descriptor ()->URI, QXLV2::kUiUri);
	EXPECT_TRUE (host.descriptor ()->extension_data (LV2_UI__idleInterface));
	EXPECT_TRUE (host.descriptor ()->extension_data (LV2_UI__resize));
	EXPECT_FALSE (host.descriptor ()->extension_data ("urn:nothing"));

	EXPECT_TRUE (host.descriptor ()->extension_data (LV2_UI__showInterface));

	// Another plug-in's URI: no UI (and no window to leave behind).
	LV2_Feature parent {LV2_UI__parent, reinterpret_cast<void*> (uintptr_t (1))};
	const LV2_Feature* withParent[] = {&parent, nullptr};
	EXPECT_EQ (host.instantiateWith ("urn:another-plugin", withParent), nullptr);
	// No feature at all: a UI, with no window until the host shows it.
	const LV2_Feature* none[] = {nullptr};
	LV2UI_Handle hidden = host.instantiateWith (QXLV2::kPluginUri, none);
	ASSERT_NE (hidden, nullptr);
	EXPECT_EQ (host.widget (), 0u);
	host.descriptor ()->port_event (hidden, QXLV2::controlPort (kBand630Hz), sizeof (float), 0, &kSix);
	host.descriptor ()->cleanup (hidden);
}

} // namespace
