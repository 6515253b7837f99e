#include "tests/support/soakrun.h"

#include "source/plugprocessor.h"
#include "source/plugstate.h"
#include "tests/support/parameterchanges.h"
#include "tests/support/scalarreference.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace QXTest {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// What the audio side automates in every block; everything else comes from the sent states.
constexpr ParamID kAutomatedBandIds[] = {11, 21};
constexpr double kIdScale = 1048576.; // band 0 of a sent state holds its number over 2^20

bool isAutomatedBand (int band)
{
	return band == 10 || band == 20;
}

double patternValue (uint32_t id, int band)
{
	return ((id * 37u + band * 11u) % 97u) / 96.;
}

// State `id`: band 0 tells its number, the other bands a pattern of it; never bypassed.
PlugSettings sentState (uint32_t id)
{
	PlugSettings s;
	s.level = patternValue (id, 40);
	s.bands[0] = id / kIdScale;
	for (int band = 1; band < PlugSettings::kNumBands; ++band)
		s.bands[band] = patternValue (id, band);
	return s;
}

// The number of the sent state that the non-automated values come from, whole; -1 if they do not.
int64_t sentStateOf (const PlugSettings& s)
{
	const double scaled = s.bands[0] * kIdScale;
	if (!(scaled >= 0. && scaled < kIdScale) || scaled != std::floor (scaled))
		return -1;
	const auto id = static_cast<uint32_t> (scaled);
	for (int band = 1; band < PlugSettings::kNumBands; ++band)
		if (!isAutomatedBand (band) && s.bands[band] != patternValue (id, band))
			return -1;
	return id;
}

struct Automation
{
	double level, band10, band20;
	bool bypass;
};

Automation automationFor (int processor, uint64_t block)
{
	const double t = static_cast<double> (block);
	return {0.5 + 0.25 * std::sin (0.01 * t + processor), 0.5 + 0.5 * std::sin (0.07 * t + 2 * processor),
	        static_cast<double> (block % 10) / 9., block % 64 >= 56};
}

FUnknown* host ()
{
	static HostApplication application;
	return &application;
}

class Failures
{
public:
	void add (const std::string& what)
	{
		if (count.fetch_add (1) == 0)
		{
			std::lock_guard<std::mutex> guard (mutex);
			first = what;
		}
	}
	uint64_t total () const { return count.load (); }
	std::string firstMessage ()
	{
		std::lock_guard<std::mutex> guard (mutex);
		return first;
	}

private:
	std::atomic<uint64_t> count {0};
	std::mutex mutex;
	std::string first;
};

// One processor with its transcription and its host-side buffers.
class Lane
{
public:
	Lane (int laneIndex, const SoakConfig& config)
	: index (laneIndex), is64 (laneIndex % 2 == 1), maxBlock (config.maxBlockSize), reference (config.sampleRate),
	  rng (config.seed * 7919u + laneIndex), expected {sentState (0).level, sentState (0).bands[10],
	                                                   sentState (0).bands[20], false}
	{
		processor = owned (new PlugProcessor);
		processor->initialize (host ());
		ProcessSetup setup {kRealtime, is64 ? kSample64 : kSample32, maxBlock, config.sampleRate};
		processor->setupProcessing (setup);
		auto stream = streamOf (sentState (0));
		processor->setState (stream);
		processor->setActive (true);
		reference.settings = sentState (0);
		reference.activate ();

		const size_t longest = static_cast<size_t> (maxBlock) * 6 / 5 + 1;
		for (auto* buffer : {&in32, &out32, &expect32})
			buffer->assign (2 * longest, 0.f);
		for (auto* buffer : {&in64, &out64, &expect64})
			buffer->assign (2 * longest, 0.);
	}

	~Lane ()
	{
		processor->setActive (false);
		processor->terminate ();
	}

	static IPtr<MemoryStream> streamOf (const PlugSettings& settings)
	{
		auto stream = owned (new MemoryStream);
		writeState (settings, stream);
		stream->seek (0, IBStream::kIBSeekSet, nullptr);
		return stream;
	}

	// Audio thread: one block, with automation in most, checked against the transcription.
	void runBlock (uint64_t block, Failures& failures)
	{
		std::uniform_int_distribution<int32> lengths (1, maxBlock);
		int32 count = lengths (rng);
		if (block % 17 == 5)
			count = maxBlock + maxBlock / 5; // longer than announced
		const bool silent = block % 97 == 13;
		const bool automated = block % 5 != 3;
		const Automation a = automationFor (index, block);

		TestChanges changes;
		if (automated)
		{
			changes.add (0, {{0, 1. - a.level}, {count / 2, a.level}})
			    .add (kAutomatedBandIds[0], {{0, 0.}, {1, 1.}, {count - 1, a.band10}})
			    .set (kAutomatedBandIds[1], a.band20)
			    .set (32, a.bypass ? 1. : 0.);
		}

		const tresult result = is64 ? run<double> (count, silent, changes) : run<float> (count, silent, changes);
		++blocks;
		samples += static_cast<uint64_t> (count);
		if (result != kResultOk)
			return failures.add (describe (block, "process did not return kResultOk"));

		// The audio thread owns the processor's settings while it is active.
		const PlugSettings& s = processor->currentSettings ();
		const int64_t id = sentStateOf (s);
		if (id < 0)
			return failures.add (describe (block, "settings do not come whole from one sent state"));
		if (id < lastStateId)
			return failures.add (describe (block, "an older state came back"));
		// Without automation the automated values are those of a state taken in this block, or else
		// they stay.
		if (automated)
			expected = a;
		else if (id > lastStateId)
			expected = {sentState (id).level, sentState (id).bands[10], sentState (id).bands[20], false};
		swapsTaken += id > lastStateId ? 1 : 0;
		lastStateId = id;
		if (s.level != expected.level || s.bands[10] != expected.band10 || s.bands[20] != expected.band20 ||
		    s.bypass != expected.bypass)
			return failures.add (describe (block, "automated values not as the queues left them"));

		reference.settings = s;
		reference.updateFilters (false);
		const bool same = is64 ? check<double> (count, silent, s.bypass) : check<float> (count, silent, s.bypass);
		if (!same)
			failures.add (describe (block, "output differs from the transcription"));
	}

	// Main thread: hands over the next state, or saves the current one and checks it.
	void sendState (Failures& failures)
	{
		++sent;
		if (processor->setState (streamOf (sentState (sent))) != kResultOk)
			failures.add ("setState refused a complete state");
	}

	void saveState (Failures& failures)
	{
		auto stream = owned (new MemoryStream);
		PlugSettings saved;
		if (processor->getState (stream) != kResultOk ||
		    (stream->seek (0, IBStream::kIBSeekSet, nullptr), readState (saved, stream)) != kResultOk)
			return failures.add ("getState did not write a complete state");
		const int64_t id = sentStateOf (saved);
		if (id < 0 || id > static_cast<int64_t> (sent))
			failures.add ("a saved state does not come whole from one sent state");
	}

	uint64_t swapsTaken {0};
	uint64_t blocks {0};
	uint64_t samples {0};
	uint32_t sent {0}; // main thread only

private:
	template <typename Sample>
	Sample* channel (std::vector<Sample>& buffer, int c)
	{
		return buffer.data () + c * (buffer.size () / 2);
	}

	template <typename Sample>
	std::vector<Sample>& buffer (std::vector<float>& f, std::vector<double>& d)
	{
		if constexpr (sizeof (Sample) == 8)
			return d;
		else
			return f;
	}

	template <typename Sample>
	tresult run (int32 count, bool silent, TestChanges& changes)
	{
		auto& in = buffer<Sample> (in32, in64);
		auto& out = buffer<Sample> (out32, out64);
		std::normal_distribution<double> noise (0., 0.3);
		Sample* ins[2] = {channel (in, 0), channel (in, 1)};
		Sample* outs[2] = {channel (out, 0), channel (out, 1)};
		for (int c = 0; c < 2; ++c)
			for (int32 n = 0; n < count; ++n)
				ins[c][n] = silent ? Sample (0) : static_cast<Sample> (noise (rng));

		AudioBusBuffers input, output;
		input.numChannels = output.numChannels = 2;
		input.silenceFlags = silent ? 3 : 0;
		if constexpr (sizeof (Sample) == 8)
			input.channelBuffers64 = ins, output.channelBuffers64 = outs;
		else
			input.channelBuffers32 = ins, output.channelBuffers32 = outs;
		ProcessData data;
		data.processMode = kRealtime;
		data.symbolicSampleSize = sizeof (Sample) == 8 ? kSample64 : kSample32;
		data.numSamples = count;
		data.numInputs = data.numOutputs = 1;
		data.inputs = &input;
		data.outputs = &output;
		data.inputParameterChanges = &changes;
		return processor->process (data);
	}

	template <typename Sample>
	bool check (int32 count, bool silent, bool bypass)
	{
		auto& in = buffer<Sample> (in32, in64);
		auto& out = buffer<Sample> (out32, out64);
		auto& expect = buffer<Sample> (expect32, expect64);
		// Bypassed, the input passes and the filters rest; flagged silence is equalised while the
		// filters ring, zeros after that.
		if (bypass)
			reference.bypass (channel (in, 0), channel (in, 1), channel (expect, 0), channel (expect, 1), count);
		else if (silent)
			reference.silence (channel (expect, 0), channel (expect, 1), count);
		else
			reference.process (channel (in, 0), channel (in, 1), channel (expect, 0), channel (expect, 1), count);
		for (int c = 0; c < 2; ++c)
			if (std::memcmp (channel (expect, c), channel (out, c), sizeof (Sample) * count) != 0)
				return false;
		return true;
	}

	std::string describe (uint64_t block, const char* what) const
	{
		return "processor " + std::to_string (index) + (is64 ? " (64 bit)" : " (32 bit)") + ", block " +
		       std::to_string (block) + ": " + what;
	}

	int index;
	bool is64;
	int32 maxBlock;
	IPtr<PlugProcessor> processor;
	ScalarReference reference;
	std::mt19937 rng;
	int64_t lastStateId {0};
	Automation expected;
	std::vector<float> in32, out32, expect32;
	std::vector<double> in64, out64, expect64;
};

} // namespace

SoakResult runSoak (const SoakConfig& config)
{
	std::vector<std::unique_ptr<Lane>> lanes;
	for (int p = 0; p < config.processors; ++p)
		lanes.push_back (std::make_unique<Lane> (p, config));

	Failures failures;
	std::atomic<int> audioRunning {config.audioThreads};
	std::vector<std::thread> audio;
	for (int t = 0; t < config.audioThreads; ++t)
	{
		audio.emplace_back ([&, t] {
			// Goes on past the block count until every lane here has taken enough states, or a
			// generous limit says the main thread has stopped sending them.
			const uint64_t limit = static_cast<uint64_t> (config.blocks) * 50;
			for (uint64_t block = 0; block < limit; ++block)
			{
				bool enough = block >= static_cast<uint64_t> (config.blocks);
				for (size_t p = t; p < lanes.size (); p += config.audioThreads)
				{
					lanes[p]->runBlock (block, failures);
					enough = enough && lanes[p]->swapsTaken >= static_cast<uint64_t> (config.minSwaps);
				}
				if (enough)
					break;
			}
			audioRunning.fetch_sub (1);
		});
	}

	SoakResult result;
	std::mt19937 rng (config.seed);
	std::uniform_int_distribution<size_t> pick (0, lanes.size () - 1);
	while (audioRunning.load () > 0)
	{
		Lane& lane = *lanes[pick (rng)];
		if (rng () % 3 == 0)
		{
			lane.saveState (failures);
			++result.statesSaved;
		}
		else
		{
			lane.sendState (failures);
			++result.swapsSent;
		}
		std::this_thread::sleep_for (std::chrono::microseconds (50 + rng () % 200));
	}
	for (auto& thread : audio)
		thread.join ();

	for (const auto& lane : lanes)
	{
		result.swapsTaken += lane->swapsTaken;
		result.blocks += lane->blocks;
		result.samples += lane->samples;
	}
	result.failures = failures.total ();
	result.firstFailure = failures.firstMessage ();
	return result;
}

} // namespace QXTest
