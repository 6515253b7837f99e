// The hand-over of edits from the UI thread to the audio thread while they both run (run under
// ThreadSanitizer): every value taken is one that was put for that parameter, never older than one
// taken before, and each parameter ends at the last value put.
#include "parameterhandover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;

TEST (ParameterHandOver, TakesEachParametersNewestValueWhileEditsArrive)
{
	const std::vector<ParamID> ids {0, 7, 32};
	QXHost::ParameterHandOver handOver (ids);
	constexpr int kEdits = 30000;
	// Edit i goes to parameter i % 3 with value i / kEdits: rising for each parameter, and telling
	// which parameter it was put for.
	std::atomic<bool> editing {true};
	std::thread ui ([&] {
		for (int i = 0; i < kEdits; ++i)
			handOver.put (ids[static_cast<size_t> (i % 3)], static_cast<ParamValue> (i) / kEdits);
		editing.store (false);
	});

	std::vector<std::vector<ParamValue>> taken (ids.size ());
	const auto takeBlock = [&] {
		handOver.takeChanged ([&] (ParamID id, ParamValue value) {
			for (size_t slot = 0; slot < ids.size (); ++slot)
				if (ids[slot] == id)
					taken[slot].push_back (value);
		});
	};
	while (editing.load ())
		takeBlock ();
	ui.join ();
	takeBlock ();

	for (size_t slot = 0; slot < ids.size (); ++slot)
	{
		ASSERT_FALSE (taken[slot].empty ()) << "parameter " << ids[slot];
		ParamValue previous = -1.;
		for (ParamValue value : taken[slot])
		{
			const long edit = std::lround (value * kEdits);
			EXPECT_EQ (static_cast<size_t> (edit % 3), slot) << "a value put for another parameter";
			EXPECT_GE (value, previous) << "an older value after a newer one";
			previous = value;
		}
		EXPECT_EQ (std::lround (taken[slot].back () * kEdits), kEdits - 3 + static_cast<long> (slot));
	}
	// Nothing is left once everything has been taken; an unknown parameter has no slot.
	bool more = false;
	handOver.takeChanged ([&] (ParamID, ParamValue) { more = true; });
	EXPECT_FALSE (more);
	EXPECT_FALSE (handOver.put (5, 0.5));
}
