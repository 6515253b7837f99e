// Counts what code does on the audio thread that real-time code must not: allocate or free memory,
// take a lock. The test executable that links realtimeprobe.cpp and the platform's hooks replaces
// the C allocation functions (which operator new and delete call) and the locking functions
// (linux/: glibc's and pthread's, or a sanitizer's allocation hooks in a sanitizer build; windows/:
// wrapped at link time, Windows' own locks included); every call made while an AudioThreadScope is
// open on the calling thread is counted.
#pragma once

#include <cstdint>

namespace qxrt {

struct Counts
{
	uint64_t allocations {0};
	uint64_t frees {0};
	uint64_t locks {0};

	bool none () const { return allocations == 0 && frees == 0 && locks == 0; }
};

// Marks the calling thread as the audio thread for the scope's lifetime.
class AudioThreadScope
{
public:
	AudioThreadScope ();
	~AudioThreadScope ();
	AudioThreadScope (const AudioThreadScope&) = delete;
	AudioThreadScope& operator= (const AudioThreadScope&) = delete;
};

// What all audio threads did since the last reset.
Counts counts ();
void resetCounts ();

// Whether locks are counted in this build (not when a sanitizer intercepts them itself).
bool countsLocks ();

} // namespace qxrt
