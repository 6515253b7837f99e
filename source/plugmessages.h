// The messages between the processor and the controller over their connection (IConnectionPoint),
// all sent on the main thread. The sample rate the processor is set up for, so that the editor
// draws the response the audio gets: sent whenever a set-up takes effect, and when the two are
// connected after one did.
#pragma once

namespace Steinberg {
namespace Vst {
namespace Messages {

constexpr char kSampleRateID[] = "QXSampleRate";
constexpr char kSampleRateAttribute[] = "sampleRate"; // float, Hz

// The sound for the editor's analyser and meters, pulled by the controller at the editor's frame
// rate: each request switches the processor's tap on for about a second and is answered with one
// reply holding the frames tapped since the last reply; a request that finds none is not answered.
constexpr char kSoundRequestID[] = "QXSoundRequest"; // no attributes
constexpr char kSoundDataID[] = "QXSoundData";
constexpr char kSoundSampleRateAttribute[] = "sampleRate"; // float, Hz
constexpr char kSoundFirstFrameAttribute[] = "firstFrame"; // int: running index of the first frame
constexpr char kSoundDroppedAttribute[] = "dropped";       // int: frames lost since the last reply
// binary: little-endian float32, per frame input left, input right, output left, output right
constexpr char kSoundFramesAttribute[] = "frames";
constexpr int kSoundFrameBytes = 16;
// Most frames a reply may carry (the processor sends at most half a second's worth).
constexpr int kSoundMaxFrames = 1 << 22;
constexpr double kSoundMaxSampleRate = 1e7; // the highest rate the processor accepts

} // namespace Messages
} // namespace Vst
} // namespace Steinberg
