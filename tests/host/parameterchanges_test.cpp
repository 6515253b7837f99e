// The host library's parameter-change queues, which every processing test relies on.
#include "parameterchanges.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using QXHost::ParameterChanges;

namespace {

TEST (ParameterChanges, QueuesKeepPointsInOffsetOrderAndOneQueuePerId)
{
	ParameterChanges changes (2, 3);
	int32 index = -1;
	Vst::IParamValueQueue* queue = changes.addParameterData (7, index);
	ASSERT_NE (queue, nullptr);
	EXPECT_EQ (index, 0);
	EXPECT_EQ (changes.addParameterData (7, index), queue) << "same ID, same queue";

	queue->addPoint (50, 0.5, index);
	queue->addPoint (10, 0.1, index);
	EXPECT_EQ (index, 0);
	queue->addPoint (50, 0.6, index); // same offset replaces
	EXPECT_EQ (index, 1);
	queue->addPoint (99, 0.9, index);
	EXPECT_EQ (queue->addPoint (98, 0.8, index), kResultFalse) << "full";

	const std::pair<int32, double> expected[] = {{10, 0.1}, {50, 0.6}, {99, 0.9}};
	ASSERT_EQ (queue->getPointCount (), 3);
	for (int32 i = 0; i < 3; ++i)
	{
		int32 offset = -1;
		Vst::ParamValue value = -1;
		ASSERT_EQ (queue->getPoint (i, offset, value), kResultOk);
		EXPECT_EQ (offset, expected[i].first);
		EXPECT_EQ (value, expected[i].second);
	}
	int32 offset;
	Vst::ParamValue value;
	EXPECT_NE (queue->getPoint (3, offset, value), kResultOk);

	EXPECT_TRUE (changes.add (8, 0, 1.));
	EXPECT_FALSE (changes.add (9, 0, 1.)) << "no queue left";
	EXPECT_EQ (changes.getParameterCount (), 2);
	EXPECT_EQ (changes.getParameterData (1)->getParameterId (), 8u);
	EXPECT_EQ (changes.getParameterData (2), nullptr);

	changes.clear ();
	EXPECT_EQ (changes.getParameterCount (), 0);
	ASSERT_TRUE (changes.add (9, 5, 0.25));
	EXPECT_EQ (changes.getParameterData (0)->getPointCount (), 1) << "a reused queue starts empty";
}

} // namespace
