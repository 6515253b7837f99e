// Shared helpers of the host-level tests: the built bundle loaded through the host library, an
// instance set up for processing, test signals and the state bytes decoded.
#pragma once

#include "hostmodule.h"
#include "plugininstance.h"

#include "source/engine/plugsettings.h"

#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <string>
#include <vector>

namespace QXTest {

// The bundle built in this tree; fails the current test if it does not load.
std::shared_ptr<QXHost::HostModule> loadBuiltBundle ();

// A class ID as 32 upper-case hex digits, its four words in order.
std::string classIdHex (const Steinberg::TUID cid);

// Whether the module's controller offers an editor (a module built without one does not), and its
// size at a content scale of 1.
bool offersEditor (std::shared_ptr<QXHost::HostModule> module, Steinberg::ViewRect* size = nullptr);

// A plug-in instance from the module, stereo, set up (not started) for the given processing.
std::unique_ptr<QXHost::PluginInstance> makeInstance (std::shared_ptr<QXHost::HostModule> module, double sampleRate,
                                                      int maxBlock, Steinberg::int32 sampleSize);

// The instance's steady-state gain at a frequency, in dB (64-bit processing): a sine of amplitude
// 0.25 long enough for the 20 Hz band to settle, then the left output fitted by least squares with
// the sine and cosine of that frequency (exact for the steady state, whatever the number of
// periods). `first` goes with the first block.
double measureGainDb (QXHost::PluginInstance& plugin, double sampleRate, double hz,
                      Steinberg::Vst::IParameterChanges* first = nullptr);

// White noise of the given amplitude, reproducible from the seed.
std::vector<double> noise (size_t count, unsigned seed, double amplitude = 0.5);

// The settings in a component state (little-endian: leading word, level, 31 bands, bypass), and
// back.
Steinberg::Vst::PlugSettings decodeState (const std::vector<char>& bytes);
std::vector<char> encodeState (const Steinberg::Vst::PlugSettings& settings);

} // namespace QXTest
