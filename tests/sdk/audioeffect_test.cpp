#include "public.sdk/source/vst/vstaudioeffect.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// An effect with one stereo input and one stereo output, that can optionally process 64-bit
// samples and shows its stored setup.
class TestEffect : public AudioEffect
{
public:
	explicit TestEffect (bool acceptDoubles = false) : doubles (acceptDoubles)
	{
		addAudioInput (STR16 ("In"), SpeakerArr::kStereo);
		addAudioOutput (STR16 ("Out"), SpeakerArr::kStereo, kAux, 0);
	}
	tresult PLUGIN_API canProcessSampleSize (int32 size) SMTG_OVERRIDE
	{
		return (size == kSample32 || (doubles && size == kSample64)) ? kResultTrue : kResultFalse;
	}
	const ProcessSetup& setup () const { return processSetup; }

private:
	bool doubles;
};

struct AudioEffectTest : ::testing::Test
{
	IPtr<TestEffect> effect = owned (new TestEffect);
};

TEST_F (AudioEffectTest, BusesKeepNameTypeFlagsAndArrangement)
{
	ASSERT_EQ (effect->getBusCount (kAudio, kInput), 1);
	ASSERT_EQ (effect->getBusCount (kAudio, kOutput), 1);
	BusInfo info {};
	ASSERT_EQ (effect->getBusInfo (kAudio, kOutput, 0, info), kResultOk);
	EXPECT_EQ (std::u16string (reinterpret_cast<const char16_t*> (info.name)), u"Out");
	EXPECT_EQ (info.busType, kAux);
	EXPECT_EQ (info.flags, 0u);
	EXPECT_EQ (info.channelCount, 2);
	ASSERT_EQ (effect->getBusInfo (kAudio, kInput, 0, info), kResultOk);
	EXPECT_EQ (info.busType, kMain);
	EXPECT_EQ (info.flags, static_cast<uint32> (BusInfo::kDefaultActive));

	EXPECT_NE (effect->getAudioInput (0), nullptr);
	EXPECT_EQ (effect->getAudioInput (1), nullptr);
	EXPECT_EQ (effect->getAudioOutput (-1), nullptr);
}

TEST_F (AudioEffectTest, SetBusArrangementsChecksCountsBeforeStoring)
{
	SpeakerArrangement mono = SpeakerArr::kMono;
	SpeakerArrangement surround[2] = {SpeakerArr::k51, SpeakerArr::k51};
	struct Case
	{
		int32 numIns, numOuts;
		tresult expected;
	};
	const Case cases[] = {
	    {-1, 1, kInvalidArgument},
	    {1, -1, kInvalidArgument}, // negative counts
	    {2, 1, kResultFalse},
	    {1, 2, kResultFalse}, // more arrangements than buses
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ (effect->setBusArrangements (surround, c.numIns, surround, c.numOuts), c.expected)
		    << c.numIns << " in, " << c.numOuts << " out";
		SpeakerArrangement arr = 0;
		ASSERT_EQ (effect->getBusArrangement (kInput, 0, arr), kResultOk);
		EXPECT_EQ (arr, SpeakerArr::kStereo) << "a refused call must change no bus";
		ASSERT_EQ (effect->getBusArrangement (kOutput, 0, arr), kResultOk);
		EXPECT_EQ (arr, SpeakerArr::kStereo);
	}

	// Fewer arrangements than buses set only the buses named.
	EXPECT_EQ (effect->setBusArrangements (nullptr, 0, &mono, 1), kResultOk);
	SpeakerArrangement arr = 0;
	effect->getBusArrangement (kInput, 0, arr);
	EXPECT_EQ (arr, SpeakerArr::kStereo);
	effect->getBusArrangement (kOutput, 0, arr);
	EXPECT_EQ (arr, SpeakerArr::kMono);
	BusInfo info {};
	effect->getBusInfo (kAudio, kOutput, 0, info);
	EXPECT_EQ (info.channelCount, 1) << "bus info follows the stored arrangement";
}

TEST_F (AudioEffectTest, GetBusArrangementRefusesUnknownBus)
{
	SpeakerArrangement arr = 123;
	EXPECT_EQ (effect->getBusArrangement (kInput, 1, arr), kInvalidArgument);
	EXPECT_EQ (effect->getBusArrangement (kOutput, -1, arr), kInvalidArgument);
	EXPECT_EQ (effect->getBusArrangement (42, 0, arr), kInvalidArgument);
	EXPECT_EQ (arr, 123u);
}

TEST (AudioEffectSetup, StoresTheSetupAndRefusesAnUnsupportedSampleSize)
{
	for (bool doubles : {false, true})
	{
		IPtr<TestEffect> effect = owned (new TestEffect (doubles));
		ProcessSetup setup {kOffline, kSample64, 333, 96000.0};
		EXPECT_EQ (effect->setupProcessing (setup), doubles ? kResultOk : kResultFalse);
		EXPECT_EQ (effect->setup ().processMode, kOffline);
		EXPECT_EQ (effect->setup ().maxSamplesPerBlock, 333);
		EXPECT_EQ (effect->setup ().sampleRate, 96000.0);
		EXPECT_EQ (effect->setup ().symbolicSampleSize, doubles ? kSample64 : kSample32);
	}
	IPtr<AudioEffect> plain = owned (new AudioEffect);
	EXPECT_EQ (plain->canProcessSampleSize (kSample32), kResultTrue);
	EXPECT_EQ (plain->canProcessSampleSize (kSample64), kResultFalse);
	EXPECT_EQ (plain->canProcessSampleSize (7), kResultFalse);
}

TEST (AudioEffectDefaults, ReportNoLatencyTailOrContextNeeds)
{
	IPtr<AudioEffect> effect = owned (new AudioEffect);
	EXPECT_EQ (effect->getLatencySamples (), 0u);
	EXPECT_EQ (effect->getTailSamples (), static_cast<uint32> (kNoTail));
	EXPECT_EQ (effect->getProcessContextRequirements (), 0u);
	EXPECT_EQ (effect->setProcessing (true), kNotImplemented);
	EXPECT_EQ (effect->setActive (true), kResultOk);
}

TEST (AudioEffectInterfaces, AnswersProcessorAndComponentInterfacesWithAReference)
{
	auto* effect = new AudioEffect;
	FUnknown* unknown = static_cast<IAudioProcessor*> (effect);
	const FUID answered[] = {IAudioProcessor::iid,  IProcessContextRequirements::iid,
	                         IComponent::iid,       IPluginBase::iid,
	                         IConnectionPoint::iid, FUnknown::iid};
	for (const FUID& iid : answered)
	{
		void* obj = nullptr;
		ASSERT_EQ (unknown->queryInterface (iid.toTUID (), &obj), kResultOk);
		ASSERT_NE (obj, nullptr);
		EXPECT_EQ (static_cast<FUnknown*> (obj)->release (), 1u) << "query adds one reference";
	}
	void* obj = reinterpret_cast<void*> (1);
	EXPECT_EQ (unknown->queryInterface (IEditController::iid.toTUID (), &obj), kNoInterface);
	EXPECT_EQ (obj, nullptr);
	EXPECT_EQ (unknown->release (), 0u);
}

} // namespace
