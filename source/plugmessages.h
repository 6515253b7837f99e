// The message the processor sends the controller over their connection (IConnectionPoint): the
// sample rate it is set up for, so that the editor draws the response the audio gets. Sent on the
// main thread whenever a set-up takes effect, and when the two are connected after one did.
#pragma once

namespace Steinberg {
namespace Vst {
namespace Messages {

constexpr char kSampleRateID[] = "QXSampleRate";
constexpr char kSampleRateAttribute[] = "sampleRate"; // float, Hz

} // namespace Messages
} // namespace Vst
} // namespace Steinberg
