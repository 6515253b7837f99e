// A sound looped through the plug-in's processor in real time on an audio thread of the player's
// own, as a host's audio callback would run it but paced by a clock instead of a sound card: one
// block of blockFrames every blockFrames / sampleRate seconds, the output thrown away. Parameter
// changes arrive through a ParameterHandOver and go into the next block's parameter queues.
#pragma once

#include "parameterchanges.h"
#include "parameterhandover.h"
#include "plugininstance.h"
#include "wavfile.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace QXHost {

class LoopPlayer
{
public:
	struct Report
	{
		long long blocks {0};
		long long frames {0};
		long long failedBlocks {0};            // process did not return kResultOk
		long long lateBlocks {0};              // started more than a block behind the clock
		float peakLeft {0.f}, peakRight {0.f}; // of the output over the run's last second
		double threadCpuSeconds {0.};          // the audio thread's own CPU time
	};

	LoopPlayer (PluginInstance& plugin, const WavSound& sound, ParameterHandOver& changes, int blockFrames = 512);
	~LoopPlayer ();

	LoopPlayer (const LoopPlayer&) = delete;
	LoopPlayer& operator= (const LoopPlayer&) = delete;

	// Sets the processor up at the sound's rate, activates it and starts the audio thread. False
	// with the reason when the processor refuses.
	bool start (std::string& error);
	// Ends the audio thread after its current block, then deactivates the processor. What the run
	// did is in report() afterwards.
	void stop ();
	const Report& report () const { return result; }

private:
	void run ();

	PluginInstance& plugin;
	const WavSound& sound;
	ParameterHandOver& handOver;
	const int blockFrames;
	std::vector<float> inLeft, inRight, outLeft, outRight;
	// Each channel's peak in each block of the last second, in a circle, for the report.
	std::vector<float> blockPeaksLeft, blockPeaksRight;
	ParameterChanges blockChanges;
	std::atomic<bool> keepRunning {false};
	std::thread thread;
	Report result;
};

} // namespace QXHost
