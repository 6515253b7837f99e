// The sound's URIs (qxlv2sound.h) mapped with the host's urid:map, alike in the plug-in and the UI.
#pragma once

#include "lv2/common/qxlv2sound.h"

#include <lv2/urid/urid.h>

namespace QXLV2 {

struct SoundUrids
{
	LV2_URID request {0}, data {0}, sampleRate {0}, firstFrame {0}, dropped {0}, frames {0};

	void map (const LV2_URID_Map& host)
	{
		auto mapped = [&host] (const char* uri) { return host.map (host.handle, uri); };
		request = mapped (kSoundRequestUri);
		data = mapped (kSoundDataUri);
		sampleRate = mapped (kSampleRateUri);
		firstFrame = mapped (kFirstFrameUri);
		dropped = mapped (kDroppedUri);
		frames = mapped (kFramesUri);
	}
};

} // namespace QXLV2
