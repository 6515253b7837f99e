#include "source/plugstate.h"

#include "base/source/fstreamer.h"

namespace Steinberg {
namespace Vst {

tresult writeState (const PlugSettings& settings, IBStream* stream)
{
	if (!stream)
		return kResultFalse;
	IBStreamer streamer (stream, kLittleEndian);
	if (!streamer.writeInt64 (0) || !streamer.writeDouble (settings.level))
		return kResultFalse;
	for (double band : settings.bands)
		if (!streamer.writeDouble (band))
			return kResultFalse;
	if (!streamer.writeInt32 (settings.bypass ? 1 : 0))
		return kResultFalse;
	return kResultOk;
}

tresult readState (PlugSettings& settings, IBStream* stream)
{
	if (!stream)
		return kResultFalse;
	IBStreamer streamer (stream, kLittleEndian);
	int64 leadingWord = 0;
	PlugSettings read;
	int32 bypass = 0;
	if (!streamer.readInt64 (leadingWord) || !streamer.readDouble (read.level))
		return kResultFalse;
	for (double& band : read.bands)
		if (!streamer.readDouble (band))
			return kResultFalse;
	if (!streamer.readInt32 (bypass))
		return kResultFalse;
	read.bypass = bypass > 0;
	settings = read;
	return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
