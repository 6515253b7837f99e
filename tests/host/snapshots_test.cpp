// The editor's snapshots in the built bundle: where hosts look for them, at the editor's size and
// twice it, and a picture of the editor rather than an empty image.
#include "hostsupport.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>

namespace {

using namespace Steinberg;

TEST (BuiltSnapshots, ShowTheEditorAtOneAndTwiceItsSize)
{
	auto module = QXTest::loadBuiltBundle ();
	ASSERT_TRUE (module);
	ViewRect size;
	if (!QXTest::offersEditor (module, &size))
		GTEST_SKIP () << "the module is built without its editor";
	const PClassInfo2* processor = module->findClass (kVstAudioEffectClass);
	ASSERT_NE (processor, nullptr);
	const std::string folder = std::string (QX_TEST_BUNDLE) + "/Contents/Resources/Snapshots/";
	const std::string cid = QXTest::classIdHex (processor->cid);

	const struct
	{
		int scale;
		std::string name;
	} snapshots[] = {{1, cid + "_snapshot.png"}, {2, cid + "_snapshot_2.0x.png"}};
	std::set<std::string> expectedFiles;
	for (const auto& snapshot : snapshots)
	{
		SCOPED_TRACE (snapshot.name);
		expectedFiles.insert (snapshot.name);
		cairo_surface_t* image = cairo_image_surface_create_from_png ((folder + snapshot.name).c_str ());
		ASSERT_EQ (cairo_surface_status (image), CAIRO_STATUS_SUCCESS);
		const int width = cairo_image_surface_get_width (image);
		const int height = cairo_image_surface_get_height (image);
		EXPECT_EQ (width, snapshot.scale * size.getWidth ());
		EXPECT_EQ (height, snapshot.scale * size.getHeight ());

		// The editor covers its whole window, and draws more than a few flat colours.
		int transparent = 0;
		std::set<uint32_t> colours;
		const unsigned char* data = cairo_image_surface_get_data (image);
		const int stride = cairo_image_surface_get_stride (image);
		for (int y = 0; y < height; ++y)
			for (int x = 0; x < width; ++x)
			{
				const uint32_t pixel = reinterpret_cast<const uint32_t*> (data + y * stride)[x];
				transparent += (pixel >> 24) != 0xFF;
				colours.insert (pixel);
			}
		EXPECT_EQ (transparent, 0);
		EXPECT_GT (colours.size (), 64u);
		cairo_surface_destroy (image);
	}

	std::set<std::string> files;
	for (const auto& file : std::filesystem::directory_iterator (folder))
		files.insert (file.path ().filename ().string ());
	EXPECT_EQ (files, expectedFiles) << "nothing else lies in the snapshots folder";
}

} // namespace
