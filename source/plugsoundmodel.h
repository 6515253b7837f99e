// What the editor shows of the sound, free of the SDK and the toolkit: the output's (and, when
// chosen, the input's) spectrum and the four peak meters (input left and right, output left and
// right), fed with the sound blocks the controller receives and advanced frame by frame.
#pragma once

#include "source/analysis/qxpeakmeter.h"
#include "source/analysis/qxsoundblock.h"
#include "source/analysis/qxspectrumanalyser.h"
#include "source/plugeditorsettings.h"

#include <array>
#include <vector>

class PlugSoundModel
{
public:
	// Meters in the order they are drawn.
	enum Meter
	{
		kInputLeft,
		kInputRight,
		kOutputLeft,
		kOutputRight,
		kNumMeters
	};
	// Points of a drawn spectrum, evenly spaced in log frequency from 20 Hz to 20 kHz (or half the
	// sample rate): 24 to the octave.
	static constexpr int kSpectrumPoints = 240;

	PlugSoundModel ();

	// What the analyser shows and how fast; switching it off forgets its spectra.
	void setSettings (const PlugEditorSettings& settings);
	const PlugEditorSettings& getSettings () const { return settings; }

	// Takes a received block: the meters always, the analysers when they are shown.
	void hear (const QXSoundBlock& block);
	// Lets a frame's time pass: the meters fall and hold; the spectra fall when nothing was heard
	// since the last call.
	void advance (double seconds);
	// True once for sound that was not silence heard since the last call.
	bool takeHeardSound ();
	// Nothing left to draw moving: the meters' bars and holds and the spectra are at or below the
	// bottoms of their scales (a lit clip light stays lit without moving).
	bool isAtRest (double meterBottomDb, double spectrumBottomDb) const;

	double getSampleRate () const { return sampleRate; }
	// The frequencies the spectra are given at.
	const std::vector<double>& getFrequencies () const { return frequencies; }
	// The levels (dBFS) at getFrequencies (); empty when that spectrum is not shown.
	std::vector<double> outputSpectrum () const;
	std::vector<double> inputSpectrum () const;
	// The output's level at any frequencies (what the spectrum is drawn from); the floor when off.
	void outputLevels (const double* hz, double* levels, int32_t count) const;

	const QXPeakMeter& meter (int index) const { return meters[static_cast<size_t> (index)]; }
	// Puts out one meter's clip light, or every meter's for -1.
	void clearClip (int index);

private:
	void prepare (double rate);

	PlugEditorSettings settings;
	double sampleRate {0.};
	std::vector<double> frequencies;
	std::vector<QXAnalyserBand> bands; // at `frequencies`, for the sample rate
	QXSpectrumAnalyser input;
	QXSpectrumAnalyser output;
	std::array<QXPeakMeter, kNumMeters> meters;
	bool heard {false};
	bool heardSound {false};
};
