// Many processors at once over many blocks, with automation in every block and states handed over
// from the main thread at random moments; every block is checked against the scalar
// transcription (tests/support/soakrun.h). A larger run is bench/soak.cpp.
#include "tests/support/soakrun.h"

#include <gtest/gtest.h>

namespace {

TEST (Soak, ProcessorsStayExactUnderAutomationAndStateSwaps)
{
	QXTest::SoakConfig config;
	config.processors = 6;
	config.audioThreads = 2;
	config.blocks = 300;
	const QXTest::SoakResult result = QXTest::runSoak (config);
	EXPECT_TRUE (result.ok ()) << result.failures << " failures, the first: " << result.firstFailure;
	EXPECT_GE (result.blocks, 6u * 300u);
}

} // namespace
