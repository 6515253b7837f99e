#include "wavfile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace QXHost {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint32_t little (const unsigned char* bytes, int count)
{
	uint32_t value = 0;
	for (int i = count - 1; i >= 0; --i)
		value = (value << 8) | bytes[i];
	return value;
}

// One sample at bytes, scaled to -1..1 for integers.
float sampleAt (const unsigned char* bytes, uint16_t format, int bits)
{
	if (format == kFormatFloat)
	{
		if (bits == 32)
		{
			const uint32_t raw = little (bytes, 4);
			float value;
			std::memcpy (&value, &raw, sizeof value);
			return value;
		}
		const uint64_t raw = static_cast<uint64_t> (little (bytes, 4)) | static_cast<uint64_t> (little (bytes + 4, 4))
		                                                                     << 32;
		double value;
		std::memcpy (&value, &raw, sizeof value);
		return static_cast<float> (value);
	}
	if (bits == 8) // unsigned, centred on 128
		return static_cast<float> (bytes[0] - 128) / 128.f;
	const int byteCount = bits / 8;
	const uint32_t raw = little (bytes, byteCount) << (32 - bits); // sign bit to the top
	int32_t value;
	std::memcpy (&value, &raw, sizeof value);
	return static_cast<float> (static_cast<double> (value) / 2147483648.);
}

} // namespace

bool readWav (const std::string& path, WavSound& sound, std::string& error)
{
	// The path as the platform's file system names it: UTF-8 becomes UTF-16 on Windows.
	std::ifstream file (std::filesystem::u8path (path), std::ios::binary);
	if (!file)
	{
		error = "cannot open '" + path + "'";
		return false;
	}
	const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char> ());
	if (file.bad ())
	{
		error = "cannot read '" + path + "'";
		return false;
	}
	const auto notWav = [&] (const std::string& why) {
		error = "'" + path + "' is no WAV file this host plays: " + why;
		return false;
	};
	if (bytes.size () < 12 || std::memcmp (bytes.data (), "RIFF", 4) || std::memcmp (bytes.data () + 8, "WAVE", 4))
		return notWav ("no RIFF WAVE header");

	uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
	uint32_t rate = 0;
	const unsigned char* data = nullptr;
	size_t dataSize = 0;
	for (size_t at = 12; at + 8 <= bytes.size ();)
	{
		const unsigned char* chunk = bytes.data () + at;
		const size_t declared = little (chunk + 4, 4);
		const size_t size = std::min (declared, bytes.size () - at - 8); // a cut-off last chunk keeps what is there
		if (!std::memcmp (chunk, "fmt ", 4) && size >= 16)
		{
			format = static_cast<uint16_t> (little (chunk + 8, 2));
			channels = static_cast<uint16_t> (little (chunk + 10, 2));
			rate = little (chunk + 12, 4);
			blockAlign = static_cast<uint16_t> (little (chunk + 20, 2));
			bits = static_cast<uint16_t> (little (chunk + 22, 2));
			if (format == kFormatExtensible && size >= 26)
				format = static_cast<uint16_t> (little (chunk + 32, 2)); // the sub-format GUID's first two bytes
		}
		else if (!std::memcmp (chunk, "data", 4) && !data)
		{
			data = chunk + 8;
			dataSize = size;
		}
		at += 8 + size + (size & 1); // chunks are padded to even sizes
	}
	if (!format)
		return notWav ("no format chunk");
	if (!data)
		return notWav ("no data chunk");
	const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
	const bool floating = format == kFormatFloat && (bits == 32 || bits == 64);
	if (!pcm && !floating)
		return notWav ("encoding " + std::to_string (format) + " with " + std::to_string (bits) +
		               "-bit samples (PCM of 8 to 32 bits and float of 32 or 64 bits are played)");
	if (channels != 1 && channels != 2)
		return notWav (std::to_string (channels) + " channels (mono and stereo are played)");
	if (rate < 1000 || rate > 768000)
		return notWav ("a sample rate of " + std::to_string (rate) + " Hz");
	const size_t sampleBytes = bits / 8u;
	if (blockAlign != channels * sampleBytes)
		return notWav ("a frame size that does not fit its samples");
	const size_t frames = dataSize / blockAlign;
	if (frames == 0)
		return notWav ("no frames");

	sound.sampleRate = static_cast<int> (rate);
	sound.fileChannels = channels;
	sound.left.resize (frames);
	sound.right.resize (frames);
	for (size_t i = 0; i < frames; ++i)
	{
		const unsigned char* frame = data + i * blockAlign;
		sound.left[i] = sampleAt (frame, format, bits);
		sound.right[i] = channels == 2 ? sampleAt (frame + sampleBytes, format, bits) : sound.left[i];
	}
	return true;
}

} // namespace QXHost
