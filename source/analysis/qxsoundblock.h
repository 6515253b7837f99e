// A stretch of the sound the processor equalised, as the controller receives it for the editor's
// analyser and meters: the input before the equaliser and the output after the level, both stereo.
#pragma once

#include <cstdint>

struct QXSoundBlock
{
	double sampleRate {0.};
	// Running index of the first frame since the processor was activated; frames the reader lost
	// (the ring overran, or a reply went missing) show as a gap.
	uint64_t firstFrame {0};
	bool gap {false};
	int32_t frames {0};
	const float* input[2] {nullptr, nullptr};  // left, right; `frames` samples each
	const float* output[2] {nullptr, nullptr}; // left, right; `frames` samples each
};

// Hears the sound blocks the controller receives; called on the main thread.
class QXSoundListener
{
public:
	virtual ~QXSoundListener () = default;
	virtual void onSound (const QXSoundBlock& block) = 0;
};
