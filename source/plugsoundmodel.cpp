#include "source/plugsoundmodel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLowestHz = 20.;
constexpr double kHighestHz = 20000.;

QXSpectrumAnalyser::Speed speedOf (PlugEditorSettings::Speed speed)
{
	return speed == PlugEditorSettings::Speed::fast ? QXSpectrumAnalyser::Speed::fast : QXSpectrumAnalyser::Speed::slow;
}

bool anySound (const float* samples, int32_t frames)
{
	for (int32_t i = 0; i < frames; ++i)
		if (samples[i] != 0.f)
			return true;
	return false;
}

} // namespace

PlugSoundModel::PlugSoundModel ()
{
	for (QXPeakMeter& m : meters)
		m.reset ();
}

void PlugSoundModel::setSettings (const PlugEditorSettings& s)
{
	settings = s;
	if (sampleRate <= 0.)
		return;
	input.setSpeed (speedOf (settings.speed));
	output.setSpeed (speedOf (settings.speed));
	if (settings.analyser != PlugEditorSettings::Analyser::inputAndOutput)
		input.reset ();
	if (settings.analyser == PlugEditorSettings::Analyser::off)
		output.reset ();
}

void PlugSoundModel::prepare (double rate)
{
	sampleRate = rate;
	for (QXSpectrumAnalyser* analyser : {&input, &output})
	{
		analyser->prepare (rate);
		analyser->setSpeed (speedOf (settings.speed));
	}
	const double highest = std::min (kHighestHz, 0.5 * rate);
	frequencies.resize (kSpectrumPoints);
	const double span = std::log (highest / kLowestHz);
	bands.clear ();
	bands.reserve (kSpectrumPoints);
	for (int i = 0; i < kSpectrumPoints; ++i)
	{
		frequencies[static_cast<size_t> (i)] = kLowestHz * std::exp (span * i / (kSpectrumPoints - 1));
		bands.emplace_back (frequencies[static_cast<size_t> (i)], rate);
	}
}

void PlugSoundModel::hear (const QXSoundBlock& block)
{
	if (block.frames <= 0 || !(block.sampleRate > 0.) || !block.input[0] || !block.input[1] || !block.output[0] ||
	    !block.output[1])
		return;
	if (block.sampleRate != sampleRate)
		prepare (block.sampleRate);
	heard = true;
	for (int channel = 0; channel < 2; ++channel)
	{
		meters[static_cast<size_t> (kInputLeft + channel)].push (block.input[channel], block.frames);
		meters[static_cast<size_t> (kOutputLeft + channel)].push (block.output[channel], block.frames);
		heardSound = heardSound || anySound (block.input[channel], block.frames) ||
		             anySound (block.output[channel], block.frames);
	}
	if (settings.analyser != PlugEditorSettings::Analyser::off)
		output.push (block.output[0], block.output[1], block.frames);
	if (settings.analyser == PlugEditorSettings::Analyser::inputAndOutput)
		input.push (block.input[0], block.input[1], block.frames);
}

void PlugSoundModel::advance (double seconds)
{
	for (QXPeakMeter& m : meters)
		m.advance (seconds);
	if (!heard && sampleRate > 0.)
	{
		input.decay (seconds);
		output.decay (seconds);
	}
	heard = false;
}

bool PlugSoundModel::takeHeardSound ()
{
	const bool sound = heardSound;
	heardSound = false;
	return sound;
}

bool PlugSoundModel::isAtRest (double meterBottomDb, double spectrumBottomDb) const
{
	for (const QXPeakMeter& m : meters)
		if (m.levelDb () > meterBottomDb || m.holdDb () > meterBottomDb)
			return false;
	if (sampleRate <= 0. || (input.isAtRest () && output.isAtRest ()))
		return true;
	for (const std::vector<double>& levels : {outputSpectrum (), inputSpectrum ()})
		for (double level : levels)
			if (level > spectrumBottomDb)
				return false;
	return true;
}

std::vector<double> PlugSoundModel::outputSpectrum () const
{
	std::vector<double> levels;
	if (settings.analyser == PlugEditorSettings::Analyser::off || sampleRate <= 0.)
		return levels;
	levels.resize (bands.size ());
	output.levelsDb (bands.data (), levels.data (), static_cast<int32_t> (bands.size ()));
	return levels;
}

std::vector<double> PlugSoundModel::inputSpectrum () const
{
	std::vector<double> levels;
	if (settings.analyser != PlugEditorSettings::Analyser::inputAndOutput || sampleRate <= 0.)
		return levels;
	levels.resize (bands.size ());
	input.levelsDb (bands.data (), levels.data (), static_cast<int32_t> (bands.size ()));
	return levels;
}

void PlugSoundModel::outputLevels (const double* hz, double* levels, int32_t count) const
{
	if (settings.analyser == PlugEditorSettings::Analyser::off || sampleRate <= 0.)
		std::fill (levels, levels + count, QXSpectrumAnalyser::kFloorDb);
	else
		output.levelsDb (hz, levels, count);
}

void PlugSoundModel::clearClip (int index)
{
	for (int i = 0; i < kNumMeters; ++i)
		if (index < 0 || index == i)
			meters[static_cast<size_t> (i)].clearClip ();
}
