// The soak run at a size for measuring, not for the test command: by default 16 processors on two
// audio threads, 20000 blocks each, with automation in every block and state swaps from the main
// thread, every block checked bit for bit against the scalar transcription.
#include "tests/support/soakrun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main (int argc, char** argv)
{
	QXTest::SoakConfig config;
	config.processors = argc > 1 ? std::atoi (argv[1]) : 16;
	config.blocks = argc > 2 ? std::atoi (argv[2]) : 20000;
	config.audioThreads = argc > 3 ? std::atoi (argv[3]) : 2;
	config.minSwaps = 20;
	if (config.processors < 1 || config.blocks < 1 || config.audioThreads < 1)
	{
		std::fprintf (stderr, "usage: qx_soak [processors] [blocks] [audio threads]\n");
		return 2;
	}

	const auto start = std::chrono::steady_clock::now ();
	const QXTest::SoakResult result = QXTest::runSoak (config);
	const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ();

	std::printf ("%d processors on %d audio threads: %llu blocks, %llu samples in %.2f s "
	             "(%.1f Msamples/s, processor and transcription together)\n",
	             config.processors, config.audioThreads, static_cast<unsigned long long> (result.blocks),
	             static_cast<unsigned long long> (result.samples), seconds, result.samples / seconds / 1e6);
	std::printf ("states sent %llu, taken over by a block %llu, saved %llu\n",
	             static_cast<unsigned long long> (result.swapsSent),
	             static_cast<unsigned long long> (result.swapsTaken),
	             static_cast<unsigned long long> (result.statesSaved));
	if (!result.ok ())
	{
		std::printf ("%llu failures, the first: %s\n", static_cast<unsigned long long> (result.failures),
		             result.firstFailure.c_str ());
		return 1;
	}
	std::printf ("every block matched\n");
	return 0;
}
