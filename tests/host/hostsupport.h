// Shared helpers of the host-level tests: the built bundle loaded through the host library, an
// instance set up for processing, test signals and the state bytes decoded.
#pragma once

#include "hostmodule.h"
#include "plugininstance.h"

#include "source/plugsettings.h"

#include <memory>
#include <string>
#include <vector>

namespace qxtest {

// The bundle built in this tree; fails the current test if it does not load.
std::shared_ptr<qxhost::HostModule> loadBuiltBundle ();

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
