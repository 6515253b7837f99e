// A soak run: several processors equalise blocks on audio threads with parameter automation in
// every block, while the main thread hands each of them new states (setState) and saves them
// (getState) at random moments. Every block is checked on its audio thread:
//   - the automated values are those of the block's queues, and all other values come whole from
//     one state the main thread sent, never older than the one seen before (nothing torn or stale);
//   - the output equals the scalar transcription's for the same settings bit for bit, or, while
//     bypassed, the input.
// Every state the main thread saves must likewise come whole from one state it sent.
// Free of test-framework types, so that the benchmarks can run a larger one.
#pragma once

#include <cstdint>
#include <string>

namespace QXTest {

struct SoakConfig
{
	int processors {6};
	int audioThreads {2};
	int blocks {400};       // per processor, at least
	int minSwaps {3};       // per processor: a run goes on until each has taken this many states
	int maxBlockSize {256}; // announced; blocks are up to 20 % longer now and then
	double sampleRate {48000.};
	uint32_t seed {1};
};

struct SoakResult
{
	uint64_t blocks {0};
	uint64_t samples {0};
	uint64_t swapsSent {0};
	uint64_t swapsTaken {0}; // blocks that began with a state the main thread had sent
	uint64_t statesSaved {0};
	uint64_t failures {0};
	std::string firstFailure;

	bool ok () const { return failures == 0; }
};

SoakResult runSoak (const SoakConfig& config);

} // namespace QXTest
