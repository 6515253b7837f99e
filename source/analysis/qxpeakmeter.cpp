#include "source/analysis/qxpeakmeter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFallDbPerSecond = 20.;
constexpr double kHoldSeconds = 1.;

} // namespace

void QXPeakMeter::reset ()
{
	bar = kFloorDb;
	hold = kFloorDb;
	holdLeft = 0.;
	clip = false;
}

void QXPeakMeter::push (const float* samples, int32_t frames)
{
	if (samples == nullptr || frames <= 0)
		return;
	float peak = 0.f;
	bool broken = false;
	for (int32_t i = 0; i < frames; ++i)
	{
		const float magnitude = std::fabs (samples[i]);
		// NaN and infinity are no level to show but something gone wrong: they light the clip
		// indicator and leave the level alone.
		if (!std::isfinite (magnitude))
			broken = true;
		else
			peak = std::max (peak, magnitude);
	}
	if (broken || peak >= 1.f)
		clip = true;
	const double peakDb = peak > 0.f ? std::max (kFloorDb, 20. * std::log10 (static_cast<double> (peak))) : kFloorDb;
	bar = std::max (bar, peakDb);
	if (peakDb >= hold && peakDb > kFloorDb)
	{
		hold = peakDb;
		holdLeft = kHoldSeconds;
	}
}

void QXPeakMeter::advance (double seconds)
{
	if (!(seconds > 0.))
		return;
	bar = std::max (kFloorDb, bar - kFallDbPerSecond * std::min (seconds, 1e3));
	holdLeft -= seconds;
	// Once its time is up the hold falls back to the bar and goes down with it.
	if (holdLeft <= 0.)
	{
		holdLeft = 0.;
		hold = bar;
	}
}

double QXPeakMeter::levelDb () const
{
	return bar;
}

double QXPeakMeter::holdDb () const
{
	return hold;
}

bool QXPeakMeter::clipped () const
{
	return clip;
}

void QXPeakMeter::clearClip ()
{
	clip = false;
}

bool QXPeakMeter::isAtRest () const
{
	return bar <= kFloorDb && hold <= kFloorDb;
}
