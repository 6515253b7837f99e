// Between the probe's counters (realtimeprobe.cpp) and the platform's side of it (linux/,
// windows/), which marks the audio thread and routes the allocation and lock functions to the
// counters. Nothing here allocates or locks.
#pragma once

namespace qxrt {

// Platform side: whether the calling thread is inside an AudioThreadScope.
bool onAudioThread ();
void setAudioThread (bool on);

// Counted only on the audio thread.
void countAllocation ();
void countFree (const void* pointer);
void countLock ();

} // namespace qxrt
