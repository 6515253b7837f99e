// The LV2 plug-in's ports: indices, symbols and URIs that the plug-in, its UI and the Turtle
// generator share. Control input ports are 4 + the VST 3 parameter ID and carry plain values: dB for
// the level and the bands; the last one, `enabled`, is 1 while processing and 0 when bypassed (the
// inverse of the VST 3 bypass parameter), declared with lv2:designation lv2:enabled and
// lv2:toggled. (jalv and lv2apply treat it as the plain control port it also is, defaulting to 1;
// hosts that know lv2:enabled use it as their bypass.)
#pragma once

#include <cstdint>

namespace QXLV2 {

constexpr const char* kPluginUri = "https://www.tessaly.com/plugins/qx-morvane";
constexpr const char* kUiUri = "https://www.tessaly.com/plugins/qx-morvane#ui";
constexpr const char* kInGroupUri = "https://www.tessaly.com/plugins/qx-morvane#in";
constexpr const char* kOutGroupUri = "https://www.tessaly.com/plugins/qx-morvane#out";

enum Port : uint32_t
{
	kInL = 0,
	kInR = 1,
	kOutL = 2,
	kOutR = 3,
	kFirstControl = 4, // 4 + parameter ID
	kLevel = 4,        // parameter ID 0, dB
	kFirstBand = 5,    // parameter IDs 1..31, dB
	kLastBand = 35,
	kEnabled = 36,      // parameter ID 32 inverted: 1 = processing, 0 = bypassed
	kSoundRequest = 37, // atom:Sequence input: the UI's requests for sound data
	kSoundData = 38,    // atom:Sequence output: the plug-in's answers
	kNumPorts = 39,
};

constexpr uint32_t kNumControls = kEnabled - kFirstControl + 1; // 33, one per parameter

// Control port of a VST 3 parameter ID (0..32), and back.
constexpr uint32_t controlPort (uint32_t paramId)
{
	return kFirstControl + paramId;
}
constexpr uint32_t paramIdOfPort (uint32_t port)
{
	return port - kFirstControl;
}
constexpr bool isControlPort (uint32_t port)
{
	return port >= kFirstControl && port <= kEnabled;
}

// Port symbols by index: the band titles lower-cased with '.' as '_'.
constexpr const char* kPortSymbols[kNumPorts] = {
    "in_l",        "in_r",       "out_l",         "out_r",       "level",      "band_20hz",    "band_25hz",
    "band_31_5hz", "band_40hz",  "band_50hz",     "band_63hz",   "band_80hz",  "band_100hz",   "band_125hz",
    "band_160hz",  "band_200hz", "band_250hz",    "band_315hz",  "band_400hz", "band_500hz",   "band_630hz",
    "band_800hz",  "band_1khz",  "band_1_25khz",  "band_1_6khz", "band_2khz",  "band_2_5khz",  "band_3_15khz",
    "band_4khz",   "band_5khz",  "band_6_3khz",   "band_8khz",   "band_10khz", "band_12_5khz", "band_16khz",
    "band_20khz",  "enabled",    "sound_request", "sound_data"};

} // namespace QXLV2
