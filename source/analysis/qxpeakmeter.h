// One channel's peak meter: the sample peak in dBFS with a display that falls, a peak hold that
// falls back after about a second, and a clip indicator for any sample at or above full scale
// that stays lit until cleared. Main thread only, free of the SDK and the toolkit.
#pragma once

#include <cstdint>

class QXPeakMeter
{
public:
	static constexpr double kFloorDb = -120.;

	void reset ();
	// Takes the samples of a received stretch of sound.
	void push (const float* samples, int32_t frames);
	// Lets time pass for the falling display and the hold.
	void advance (double seconds);
	double levelDb () const; // what the bar shows
	double holdDb () const;  // the held peak
	bool clipped () const;
	void clearClip ();
	// Nothing left to fall: the bar and the hold are at the floor.
	bool isAtRest () const;

private:
	double bar {kFloorDb};
	double hold {kFloorDb};
	double holdLeft {0.}; // seconds the hold stays where it is
	bool clip {false};
};
