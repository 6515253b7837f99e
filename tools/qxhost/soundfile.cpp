#include "soundfile.h"

namespace QXHost {

std::unique_ptr<SoundFile> SoundFile::openRead (const std::string& path, std::string& error)
{
	std::unique_ptr<SoundFile> sound (new SoundFile);
	sound->file = sf_open (path.c_str (), SFM_READ, &sound->info);
	if (!sound->file)
	{
		error = "cannot read '" + path + "': " + sf_strerror (nullptr);
		return nullptr;
	}
	return sound;
}

std::unique_ptr<SoundFile> SoundFile::openWrite (const std::string& path, int sampleRate, int channels, int subtype,
                                                 std::string& error)
{
	std::unique_ptr<SoundFile> sound (new SoundFile);
	sound->info.samplerate = sampleRate;
	sound->info.channels = channels;
	sound->info.format = SF_FORMAT_WAV | subtype;
	if (!sf_format_check (&sound->info))
	{
		error = "libsndfile cannot write this WAV format";
		return nullptr;
	}
	sound->file = sf_open (path.c_str (), SFM_WRITE, &sound->info);
	if (!sound->file)
	{
		error = "cannot write '" + path + "': " + sf_strerror (nullptr);
		return nullptr;
	}
	// Integer formats clip instead of wrapping around when a boost goes past full scale.
	sf_command (sound->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
	return sound;
}

SoundFile::~SoundFile ()
{
	if (file)
		sf_close (file);
}

long long SoundFile::read (float* interleaved, long long frameCount)
{
	return sf_readf_float (file, interleaved, frameCount);
}

long long SoundFile::read (double* interleaved, long long frameCount)
{
	return sf_readf_double (file, interleaved, frameCount);
}

long long SoundFile::write (const float* interleaved, long long frameCount)
{
	return sf_writef_float (file, interleaved, frameCount);
}

long long SoundFile::write (const double* interleaved, long long frameCount)
{
	return sf_writef_double (file, interleaved, frameCount);
}

} // namespace QXHost
