// Any bytes as a .vstpreset file: reading never crashes and either refuses the file with a reason
// or gives the name and a 268-byte state that reads; the name and settings read are written again
// as a file that reads back the same (bit for bit: a damaged state's values may be NaN).
#include "source/presets/qxpresetfile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
	using namespace Steinberg::Vst;
	const std::vector<char> bytes (data, data + size);
	QXPresetFileContents read;
	std::string error;
	if (!qxReadPresetBytes (bytes, read, error))
	{
		if (error.empty ())
			std::abort ();
		return 0;
	}
	if (read.componentState.size () != 268)
		std::abort ();
	QXPresetFileContents again;
	if (!qxReadPresetBytes (qxPresetFileBytes (read.name, read.settings), again, error) || again.name != read.name ||
	    std::memcmp (&again.settings.level, &read.settings.level, sizeof (double)) != 0 ||
	    std::memcmp (again.settings.bands.data (), read.settings.bands.data (), sizeof (double) * 31) != 0 ||
	    again.settings.bypass != read.settings.bypass)
		std::abort ();
	return 0;
}
