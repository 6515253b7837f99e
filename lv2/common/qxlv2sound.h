// The sound for the UI's analyser and meters, over the plug-in's two atom ports (qxlv2ports.h):
// the same tap and the same fields as the VST 3 messages "QXSoundRequest" and "QXSoundData".
//
// Request, written by the UI into `sound_request` (port 37) with atom:eventTransfer, about once a
// frame while it shows the sound:
//     atom:Object, otype kSoundRequestUri, no properties.
// Each request switches the plug-in's tap on for about a second of audio. In the run() that finds
// it, the plug-in answers in `sound_data` (port 38), at the event time of the request, with the
// frames tapped since its last answer, that run's block included:
//     atom:Object, otype kSoundDataUri, properties in this order:
//         kSampleRateUri  atom:Double  the rate the plug-in runs at, Hz
//         kFirstFrameUri  atom:Long    running index of the first frame carried
//         kDroppedUri     atom:Long    frames tapped since the last answer that are not carried
//         kFramesUri      atom:Vector of atom:Float: per frame input left, input right, output
//                                      left, output right (the level applied)
// At most kMaxReplyFrames frames, the newest, and never more than the host's buffer for the port
// holds; a request that finds no new frame is not answered. Without requests nothing is written
// and the tap costs nothing. All URIs are mapped with urid:map; a host without it gets no sound.
#pragma once

#include <cstdint>

namespace QXLV2 {

constexpr const char* kSoundRequestUri = "https://www.tessaly.com/plugins/qx-morvane#SoundRequest";
constexpr const char* kSoundDataUri = "https://www.tessaly.com/plugins/qx-morvane#SoundData";
constexpr const char* kSampleRateUri = "https://www.tessaly.com/plugins/qx-morvane#sampleRate";
constexpr const char* kFirstFrameUri = "https://www.tessaly.com/plugins/qx-morvane#firstFrame";
constexpr const char* kDroppedUri = "https://www.tessaly.com/plugins/qx-morvane#dropped";
constexpr const char* kFramesUri = "https://www.tessaly.com/plugins/qx-morvane#frames";

constexpr int kSoundValuesPerFrame = 4;
// Most frames in one answer: a frame's worth of sound for a UI at 24 frames a second at 192 kHz.
constexpr int64_t kMaxReplyFrames = 8192;
// The sound_data port's rsz:minimumSize: the largest answer, its sequence and object headers
// included, with room to spare.
constexpr uint32_t kSoundDataMinimumSize = kMaxReplyFrames * kSoundValuesPerFrame * sizeof (float) + 1024;
// The sound_request port's rsz:minimumSize (a sequence of a few requests).
constexpr uint32_t kSoundRequestMinimumSize = 1024;

} // namespace QXLV2
