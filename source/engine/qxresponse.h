// The magnitude response of the equaliser as an engine stands: the cascade of its active band
// filters, each evaluated from its transfer function with the coefficients the engine designed,
// times the output level's target gain. What the editor draws is what the audio gets.
#pragma once

#include "source/engine/qxequaliser.h"

namespace Steinberg {
namespace Vst {

// The gain in dB at a frequency (Hz, between 0 and half the engine's sample rate).
double qxResponseDb (const QXEqualiser& engine, double frequencyHz);

// An engine kept for drawing the response: it follows settings and a sample rate (designing only
// what changed) and never processes audio.
class QXResponse
{
public:
	QXResponse ();
	// False, changing nothing, for a rate the engine cannot use.
	bool setSampleRate (double sampleRate);
	double getSampleRate () const { return engine.sampleRate; }
	void update (const PlugSettings& settings);
	double gainDb (double frequencyHz) const { return qxResponseDb (engine, frequencyHz); }
	const QXEqualiser& equaliser () const { return engine; }

private:
	QXEqualiser engine;
	PlugSettings last;
};

} // namespace Vst
} // namespace Steinberg
