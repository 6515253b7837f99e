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

namespace qxtest {

// The bundle built in this tree; fails the current test if it does not load.
std::shared_ptr<qxhost::HostModule> loadBuiltBundle ();

// A class ID as 32 upper-case hex digits, its four words in order.
std::string classIdHex (const Steinberg::TUID cid);

// Whether the module's controller offers an editor (a module built without one does not), and its
// size at a content scale of 1.
bool offersEditor (std::shared_ptr<qxhost::HostModule> module, Steinberg::ViewRect* size = nullptr);

// A plug-in instance from the module, stereo, set up (not started) for the given processing.
std::unique_ptr<qxhost::PluginInstance> makeInstance (std::shared_ptr<qxhost::HostModule> module,
                                                      double sampleRate, int maxBlock,
                                                      Steinberg::int32 sampleSize);

// White noise of the given amplitude, reproducible from the seed.
std::vector<double> noise (size_t count, unsigned seed, double amplitude = 0.5);

// The settings in a component state (little-endian: leading word, level, 31 bands, bypass), and
// back.
Steinberg::Vst::PlugSettings decodeState (const std::vector<char>& bytes);
std::vector<char> encodeState (const Steinberg::Vst::PlugSettings& settings);

} // namespace qxtest
