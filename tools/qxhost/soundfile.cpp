#include "soundfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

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
	// A new file beside the output, with the permissions libsndfile gives a file it creates.
	std::vector<char> name (path.begin (), path.end ());
	const std::string suffix = ".partial-XXXXXX";
	name.insert (name.end (), suffix.begin (), suffix.end ());
	name.push_back ('\0');
	const int descriptor = ::mkstemp (name.data ());
	if (descriptor < 0)
	{
		error = "cannot write '" + path + "': " + std::strerror (errno);
		return nullptr;
	}
	const mode_t mask = ::umask (0);
	::umask (mask);
	::fchmod (descriptor, 0644 & ~mask);
	sound->temporaryPath = name.data ();
	sound->path = path;
	sound->descriptor = descriptor;
	sound->file = sf_open_fd (descriptor, SFM_WRITE, &sound->info, SF_FALSE);
	if (!sound->file)
	{
		error = "cannot write '" + path + "': " + sf_strerror (nullptr);
		return nullptr; // the destructor removes the new file
	}
	// Integer formats clip instead of wrapping around when a boost goes past full scale.
	sf_command (sound->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
	return sound;
}

SoundFile::~SoundFile ()
{
	if (file)
		sf_close (file);
	if (descriptor >= 0)
		::close (descriptor);
	if (!temporaryPath.empty ())
		std::remove (temporaryPath.c_str ());
}

bool SoundFile::finish (std::string& error)
{
	// libsndfile writes the header's sizes when it closes; close() reports a write that the
	// system delayed.
	const int closed = sf_close (file);
	file = nullptr;
	const int closedDescriptor = ::close (descriptor);
	descriptor = -1;
	if (closed != 0 || closedDescriptor != 0)
	{
		error = "writing '" + path + "' failed: " + (closed != 0 ? sf_error_number (closed) : std::strerror (errno));
		return false;
	}
	if (std::rename (temporaryPath.c_str (), path.c_str ()) != 0)
	{
		error = "cannot write '" + path + "': " + std::strerror (errno);
		return false;
	}
	temporaryPath.clear ();
	return true;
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
