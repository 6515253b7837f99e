// A WAV file read whole into two channels of float samples, for playing it in a loop. Reads PCM
// (8, 16, 24 and 32 bits) and IEEE float (32 and 64 bits), plain or in WAVE_FORMAT_EXTENSIBLE; a
// mono file is given to both channels. Written here rather than through libsndfile so that the
// Windows qxhost.exe, which has no libsndfile, reads the same files.
#pragma once

#include <string>
#include <vector>

namespace QXHost {

struct WavSound
{
	int sampleRate {0};
	int fileChannels {0}; // 1 or 2, as in the file
	std::vector<float> left, right;

	long long frames () const { return static_cast<long long> (left.size ()); }
};

// False with the reason in error when the file cannot be read, is no WAV file, holds an encoding
// other than those above, more than two channels, or no frames. The path is UTF-8.
bool readWav (const std::string& path, WavSound& sound, std::string& error);

} // namespace QXHost
