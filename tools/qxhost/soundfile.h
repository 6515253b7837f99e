// WAV files through libsndfile: frames of interleaved samples in and out, as float or double.
#pragma once

#include <sndfile.h>

#include <memory>
#include <string>

namespace QXHost {

class SoundFile
{
public:
	// nullptr with the reason in error when the file cannot be opened or is no sound file.
	static std::unique_ptr<SoundFile> openRead (const std::string& path, std::string& error);
	// subtype is a libsndfile SF_FORMAT_* subtype (SF_FORMAT_FLOAT, SF_FORMAT_PCM_16, ...). The
	// samples go into a new file beside path, which finish() puts in its place; until then path
	// is untouched, and a file that is never finished is removed.
	static std::unique_ptr<SoundFile> openWrite (const std::string& path, int sampleRate, int channels, int subtype,
	                                             std::string& error);
	// Completes a written file: closes it and moves it to its path. False with the reason when
	// either fails (nothing is left at the path then).
	bool finish (std::string& error);
	~SoundFile ();

	SoundFile (const SoundFile&) = delete;
	SoundFile& operator= (const SoundFile&) = delete;

	int channels () const { return info.channels; }
	int sampleRate () const { return info.samplerate; }
	long long frames () const { return static_cast<long long> (info.frames); }

	// Frames actually transferred.
	long long read (float* interleaved, long long frameCount);
	long long read (double* interleaved, long long frameCount);
	long long write (const float* interleaved, long long frameCount);
	long long write (const double* interleaved, long long frameCount);

	std::string lastError () const { return sf_strerror (file); }

private:
	SoundFile () = default;
	SNDFILE* file {nullptr};
	SF_INFO info {};
	std::string path, temporaryPath; // of a file being written
	int descriptor {-1};             // the temporary file's
};

} // namespace QXHost
