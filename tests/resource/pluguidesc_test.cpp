// The editor's UI description: what it must hold, and how it renders offscreen.
#include "tests/support/commalocale.h"
#include "toolkit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace VSTGUI;
using namespace QXTest;

namespace {

const char* const kBandTitles[31] = {"20Hz",  "25Hz",   "31.5Hz",  "40Hz",   "50Hz",    "63Hz",   "80Hz",    "100Hz",
                                     "125Hz", "160Hz",  "200Hz",   "250Hz",  "315Hz",   "400Hz",  "500Hz",   "630Hz",
                                     "800Hz", "1kHz",   "1.25kHz", "1.6kHz", "2kHz",    "2.5kHz", "3.15kHz", "4kHz",
                                     "5kHz",  "6.3kHz", "8kHz",    "10kHz",  "12.5kHz", "16kHz",  "20kHz"};

std::string uidescPath ()
{
	return std::string (QX_RESOURCE_DIR) + "/plug.uidesc";
}

// Stands in for the about box's controller: records what the loader hands it.
struct AboutStub : IController
{
	std::vector<CView*> verified;
	std::vector<int32_t> tags;
	void valueChanged (CControl*) override {}
	CView* verifyView (CView* view, const UIAttributes&, const IUIDescription*) override
	{
		verified.push_back (view);
		if (auto c = dynamic_cast<CControl*> (view))
			tags.push_back (c->getTag ());
		return view;
	}
};

// Stands in for the editor: listens to every control, creates the about controller by exact name.
struct EditorStub : IController
{
	AboutStub* about {nullptr};
	std::vector<std::string> subControllerNames;
	void valueChanged (CControl*) override {}
	IController* createSubController (UTF8StringPtr name, const IUIDescription*) override
	{
		subControllerNames.push_back (name);
		if (std::string (name) != "AboutController")
			return nullptr;
		about = new AboutStub;
		return about;
	}
};

class PlugUIDescription : public ::testing::Test
{
protected:
	void SetUp () override
	{
		ASSERT_TRUE (description.parse ()) << description.getError ();
		CView* root = description.createView ("view", &editor);
		ASSERT_NE (root, nullptr) << description.getError ();
		frame = new CFrame (CRect (0, 0, root->getWidth (), root->getHeight ()));
		frame->addView (root);
		frame->getChildViewsOfType<CControl> (controls);
		// Value displays show what the controller would: band and level in dB with two decimals.
		for (CControl* c : controls)
			if (auto display = dynamic_cast<CParamDisplay*> (c); display && !dynamic_cast<CTextLabel*> (c))
			{
				int32_t tag = c->getTag ();
				display->setValueToStringFunction ([tag] (float v, std::string& s, CParamDisplay*) {
					char text[32];
					std::snprintf (text, sizeof (text), "%.2f", tag == 0 ? -36. + 48. * v : -12. + 24. * v);
					s = text;
					return true;
				});
				display->setValue (tag == 0 ? 0.75f : 0.5f);
			}
	}
	void TearDown () override
	{
		if (frame)
			frame->forget ();
	}

	std::vector<CControl*> withTag (int32_t tag) const
	{
		std::vector<CControl*> result;
		for (CControl* c : controls)
			if (c->getTag () == tag)
				result.push_back (c);
		return result;
	}
	template <class T>
	T* find (int32_t tag) const
	{
		for (CControl* c : withTag (tag))
			if (auto t = dynamic_cast<T*> (c))
				return t;
		return nullptr;
	}

	UIDescription description {uidescPath ()};
	EditorStub editor;
	CFrame* frame {nullptr};
	std::vector<CControl*> controls;
};

// The loader passes over what it cannot use; the shipped description must not rely on that.
TEST_F (PlugUIDescription, LoadsWithoutWarnings)
{
	for (const auto& w : description.getWarnings ())
		ADD_FAILURE () << "line " << w.line << ": " << w.message;
}

TEST_F (PlugUIDescription, ControlTagsAreTheParameterIDs)
{
	std::map<int32_t, int> seen;
	for (auto& tag : description.getControlTags ())
		seen[tag.second]++;
	for (int32_t id = 0; id <= 32; ++id)
		EXPECT_EQ (seen[id], 1) << "tag " << id;
	EXPECT_EQ (seen[1000], 1) << "the flat button's, which is no parameter";
	EXPECT_EQ (seen[1001], 1) << "the analyser's choice, which is no parameter";
	EXPECT_EQ (seen[1002], 1) << "the analyser's speed, which is no parameter";
	for (int32_t header : {1010, 1011, 1012, 1013, 1020, 1021, 1030})
		EXPECT_EQ (seen[header], 1) << "the header's presets, A/B and zoom, which are no parameters: " << header;
	EXPECT_EQ (seen.size (), 43u);
}

TEST_F (PlugUIDescription, AResponsePanelAboveTheBandsWithAFlatButton)
{
	std::vector<CResponseView*> responses;
	frame->getChildViewsOfType<CResponseView> (responses);
	ASSERT_EQ (responses.size (), 1u);
	CResponseView* response = responses.front ();
	EXPECT_EQ (response->getMinFrequency (), 20.);
	EXPECT_EQ (response->getMaxFrequency (), 20000.);
	auto band = find<CSlider> (1);
	ASSERT_NE (band, nullptr);
	const CRect r = frameRect (response);
	const CRect bandsPanel = frameRect (band->getParentView ());
	EXPECT_LE (r.bottom, bandsPanel.top);
	EXPECT_EQ (r.left, bandsPanel.left);
	EXPECT_EQ (r.getWidth (), bandsPanel.getWidth ());

	auto flat = find<COnOffButton> (1000);
	ASSERT_NE (flat, nullptr);
	EXPECT_EQ (flat->getTitle (), "FLAT");
	EXPECT_EQ (flat->getParentView (), response->getParentView ()) << "both under the response panel's controller";
}

TEST_F (PlugUIDescription, BandSlidersAreVerticalLabelledAndShowTheirValue)
{
	CCoord previousX = -1;
	for (int32_t id = 1; id <= 31; ++id)
	{
		SCOPED_TRACE (kBandTitles[id - 1]);
		auto slider = find<CSlider> (id);
		ASSERT_NE (slider, nullptr);
		EXPECT_FALSE (slider->isStyleHorizontal ());
		EXPECT_FALSE (slider->isZeroAtFarEnd ()); // +12 dB at the top
		EXPECT_EQ (slider->getSliderMode (), CSliderMode::UseGlobal);
		EXPECT_EQ (slider->getEffectiveSliderMode (), CSliderMode::QXFreeClick);
		EXPECT_FLOAT_EQ (slider->getDefaultValue (), 0.5f);
		CRect s = frameRect (slider);
		EXPECT_GT (s.left, previousX) << "bands run from low to high, left to right";
		previousX = s.left;

		// The title right under the slider, then the value display.
		CTextLabel* title = nullptr;
		std::vector<CTextLabel*> labels;
		frame->getChildViewsOfType<CTextLabel> (labels);
		for (auto l : labels)
			if (l->getText () == kBandTitles[id - 1])
				title = l;
		ASSERT_NE (title, nullptr);
		CRect t = frameRect (title);
		auto display = find<CParamDisplay> (id);
		ASSERT_NE (display, nullptr);
		EXPECT_EQ (dynamic_cast<CTextLabel*> (display), nullptr);
		CRect d = frameRect (display);
		EXPECT_GE (t.top, s.bottom);
		EXPECT_GE (d.top, t.bottom);
		EXPECT_LT (t.top - s.bottom, 12.);
		for (const CRect& r : {t, d})
			EXPECT_TRUE (r.left <= s.getCenter ().x && s.getCenter ().x <= r.right);
	}
}

TEST_F (PlugUIDescription, LevelBypassAndAboutBox)
{
	auto level = find<CSlider> (0);
	ASSERT_NE (level, nullptr);
	EXPECT_FLOAT_EQ (level->getDefaultValue (), 0.75f);
	EXPECT_EQ (level->getSliderMode (), CSliderMode::UseGlobal);
	EXPECT_NE (find<CParamDisplay> (0), nullptr);
	EXPECT_NE (find<COnOffButton> (32), nullptr);

	ASSERT_EQ (editor.subControllerNames,
	           (std::vector<std::string> {"HeaderController", "AboutController", "ResponseController"}));
	ASSERT_NE (editor.about, nullptr);
	// Label before button, neither bound to a parameter; the named view comes last.
	auto& v = editor.about->verified;
	ASSERT_EQ (v.size (), 3u);
	EXPECT_NE (dynamic_cast<CTextLabel*> (v[0]), nullptr);
	EXPECT_NE (dynamic_cast<COnOffButton*> (v[1]), nullptr);
	EXPECT_NE (dynamic_cast<CViewContainer*> (v[2]), nullptr);
	EXPECT_EQ (editor.about->tags, (std::vector<int32_t> {-1, -1}));
	EXPECT_EQ (v[2]->getController (), editor.about);
	EXPECT_FLOAT_EQ (static_cast<CControl*> (v[1])->getValue (), 0.f) << "the about box opens closed";
}

// The header holds, left to right, the title and subtitle, the preset buttons, the A/B choice and
// its copy button, the zoom choice, the about box and the bypass: one row, none overlapping,
// each button under the header's controller; the about text keeps room for its line.
TEST_F (PlugUIDescription, TheHeadersControlsSitInOneRowWithoutOverlapping)
{
	const int32_t order[] = {1010, 1011, 1012, 1013, 1020, 1021, 1030};
	std::vector<CRect> row;
	std::vector<CTextLabel*> labels;
	frame->getChildViewsOfType<CTextLabel> (labels);
	for (CTextLabel* label : labels)
		if (label->getText () == "31-BAND GRAPHIC EQUALISER")
			row.push_back (frameRect (label));
	ASSERT_EQ (row.size (), 1u);
	CView* headerView = nullptr;
	for (int32_t tag : order)
	{
		auto control = withTag (tag);
		ASSERT_EQ (control.size (), 1u) << tag;
		const CRect r = frameRect (control[0]);
		EXPECT_EQ (r.top, 13.) << tag;
		EXPECT_EQ (r.getHeight (), 26.) << tag;
		if (!headerView)
			headerView = control[0]->getParentView ();
		EXPECT_EQ (control[0]->getParentView (), headerView) << tag << " under the header's controller";
		row.push_back (r);
	}
	ASSERT_NE (editor.about, nullptr);
	const CRect aboutLabel = frameRect (editor.about->verified[0]);
	EXPECT_GE (aboutLabel.getWidth (), 150.) << "room for the version line";
	row.push_back (aboutLabel);
	row.push_back (frameRect (editor.about->verified[1]));
	row.push_back (frameRect (find<COnOffButton> (32)));
	for (size_t i = 1; i < row.size (); ++i)
		EXPECT_LE (row[i - 1].right, row[i].left) << "view " << i << " overlaps the one before";
	EXPECT_LE (row.back ().right, 1294.);
}

// The meters stand right beside the level fader, inside its panel and as tall as its track; the
// analyser's choices sit in the response panel, under its controller, with the segments in the
// order of the editor settings' values.
TEST_F (PlugUIDescription, MetersBesideTheLevelFaderAndTheAnalysersChoicesInTheResponsePanel)
{
	std::vector<CMeterView*> meters;
	frame->getChildViewsOfType<CMeterView> (meters);
	ASSERT_EQ (meters.size (), 1u);
	EXPECT_EQ (meters[0]->getBarCount (), 4) << "input and output, left and right";
	auto level = find<CSlider> (0);
	ASSERT_NE (level, nullptr);
	const CRect m = frameRect (meters[0]);
	const CRect l = frameRect (level);
	const CRect panel = frameRect (level->getParentView ());
	EXPECT_EQ (meters[0]->getParentView (), level->getParentView ());
	EXPECT_GE (m.left, l.right);
	EXPECT_LT (m.left - l.right, 8.);
	EXPECT_LE (m.right, panel.right);
	EXPECT_NEAR (m.bottom, l.bottom, 1.);
	EXPECT_EQ (meters[0]->getTopDb (), 0.);

	auto flat = find<COnOffButton> (1000);
	ASSERT_NE (flat, nullptr);
	for (const auto& [tag, names] :
	     {std::pair<int32_t, std::string> {1001, "OFF,OUTPUT,IN + OUT"}, {1002, "SLOW,FAST"}})
	{
		auto segments = find<CSegmentButton> (tag);
		ASSERT_NE (segments, nullptr) << tag;
		EXPECT_EQ (segments->getSegmentNames (), names);
		EXPECT_EQ (segments->getParentView (), flat->getParentView ());
	}
	std::vector<CResponseView*> responses;
	frame->getChildViewsOfType<CResponseView> (responses);
	ASSERT_EQ (responses.size (), 1u);
	EXPECT_TRUE (responses[0]->hasSpectrumScale ());
	EXPECT_EQ (responses[0]->getSpectrumTop (), 0.);
}

TEST_F (PlugUIDescription, RendersEveryControlWhereItIsPlaced)
{
	CPoint size;
	ASSERT_TRUE (description.getTemplateSize ("view", size));
	const std::string png = std::string (QX_TEST_OUTPUT_DIR) + "/plug_editor.png";
	ASSERT_TRUE (frame->renderToPNG (png));

	std::string error;
	auto image = CBitmap::loadPNG (png, &error);
	ASSERT_TRUE (image) << error;
	EXPECT_EQ (image->getSize (), size);

	// Each control drawn, and only inside its own rectangle: hiding it changes pixels there and
	// nowhere else.
	std::vector<CControl*> drawn;
	for (CControl* c : controls)
		if (!dynamic_cast<CTextLabel*> (c) || !static_cast<CTextLabel*> (c)->getText ().empty ())
			drawn.push_back (c);
	ASSERT_GE (drawn.size (), 31u * 3 + 5);
	auto full = frame->renderToImage ();
	CRect all (0, 0, size.x, size.y);
	for (CControl* c : drawn)
	{
		c->setVisible (false);
		auto without = frame->renderToImage ();
		c->setVisible (true);
		CRect r = frameRect (c);
		int inside = countDifferentPixels (full, without, r);
		int total = countDifferentPixels (full, without, all);
		EXPECT_GT (inside, r.getWidth () * r.getHeight () / 20)
		    << "tag " << c->getTag () << " at " << r.left << "," << r.top;
		EXPECT_EQ (total, inside) << "tag " << c->getTag () << " draws outside its rectangle";
	}

	// A second picture with a curve dialled in and the about box open, for people to look at.
	for (int32_t id = 1; id <= 31; ++id)
		for (CControl* c : withTag (id))
			c->setValue (static_cast<float> (0.5 + 0.4 * std::sin (id / 5.)));
	for (CControl* c : withTag (0))
		c->setValue (0.6f);
	ASSERT_NE (editor.about, nullptr);
	auto aboutLabel = dynamic_cast<CTextLabel*> (editor.about->verified[0]);
	auto aboutButton = dynamic_cast<COnOffButton*> (editor.about->verified[1]);
	ASSERT_TRUE (aboutLabel && aboutButton);
	aboutButton->setValue (1.f);
	aboutLabel->setText ("2.0.2, VST3 x86_64-linux");
	EXPECT_TRUE (frame->renderToPNG (std::string (QX_TEST_OUTPUT_DIR) + "/plug_editor_curve.png"));
}

TEST_F (PlugUIDescription, GridLinesMeetTheHandleCentres)
{
	std::vector<CScaleView*> scales;
	frame->getChildViewsOfType<CScaleView> (scales);
	ASSERT_FALSE (scales.empty ());
	CScaleView* grid = scales.front ();
	EXPECT_EQ (grid->getLineValues (), (std::vector<double> {12., 6., 0., -6., -12.}));
	auto slider = find<CSlider> (1);
	ASSERT_NE (slider, nullptr);
	ASSERT_EQ (grid->getParentView (), slider->getParentView ());
	for (double db : {12., 6., 0., -6., -12.})
	{
		CRect h = slider->calculateHandleRect (static_cast<float> ((db + 12.) / 24.));
		EXPECT_NEAR (grid->valueToY (db), h.getCenter ().y, 1.) << db << " dB";
	}
}

// The editor as built from the description: every view's class and attributes as the factory
// reads them back, and the size of every font drawn with; no text of the C library's numbers.
std::vector<std::string> describeViews (CFrame* frame, const UIDescription& description)
{
	std::vector<CView*> views;
	frame->getChildViewsOfType<CView> (views);
	std::vector<std::string> lines;
	for (CView* view : views)
	{
		std::string className;
		EXPECT_TRUE (UIViewFactory::getAttributeValue (view, "class", description, className));
		std::string line = className;
		for (const std::string& name : UIViewFactory::getAttributeNames (className))
			if (std::string value; UIViewFactory::getAttributeValue (view, name, description, value))
				line += " " + name + "=" + value;
		CFontRef font = nullptr;
		if (auto display = dynamic_cast<CParamDisplay*> (view))
			font = display->getFont ();
		else if (auto scale = dynamic_cast<CScaleView*> (view))
			font = scale->getFont ();
		else if (auto response = dynamic_cast<CResponseView*> (view))
			font = response->getFont ();
		if (font)
			line += " font-size/1000=" + std::to_string (std::llround (font->getSize () * 1000.));
		lines.push_back (line);
	}
	return lines;
}

struct BuiltEditor
{
	BuiltEditor ()
	{
		EXPECT_TRUE (description.parse ()) << description.getError ();
		if (CView* root = description.createView ("view", &editor))
		{
			frame = new CFrame (CRect (0, 0, root->getWidth (), root->getHeight ()));
			frame->addView (root);
		}
	}
	~BuiltEditor ()
	{
		if (frame)
			frame->forget ();
	}
	UIDescription description {uidescPath ()};
	EditorStub editor;
	CFrame* frame {nullptr};
};

// GTK and Qt hosts run in the user's locale, in which the C library reads "8.5" as 8 and writes
// "8,5": the description reads the same values there, and the editor draws the same picture.
TEST (PlugUIDescriptionInACommaLocale, BuildsAndDrawsTheSameEditorWithoutWarnings)
{
	BuiltEditor plain;
	ASSERT_NE (plain.frame, nullptr);
	ASSERT_TRUE (plain.description.getWarnings ().empty ());
	const std::vector<std::string> expected = describeViews (plain.frame, plain.description);
	const ImagePtr expectedImage = plain.frame->renderToImage ();
	ASSERT_TRUE (expectedImage);

	QXTest::CommaLocale comma;
	ASSERT_TRUE (comma.active ()) << comma.problem ();
	BuiltEditor commaLocale;
	ASSERT_NE (commaLocale.frame, nullptr);
	for (const auto& w : commaLocale.description.getWarnings ())
		ADD_FAILURE () << "line " << w.line << ": " << w.message;
	EXPECT_EQ (describeViews (commaLocale.frame, commaLocale.description), expected);
	const ImagePtr image = commaLocale.frame->renderToImage ();
	ASSERT_TRUE (image);
	ASSERT_EQ (image->getWidth (), expectedImage->getWidth ());
	ASSERT_EQ (image->getHeight (), expectedImage->getHeight ());
	EXPECT_EQ (countDifferentPixels (image, expectedImage,
	                                 CRect (0, 0, expectedImage->getWidth (), expectedImage->getHeight ())),
	           0);
}

} // namespace
