// The 33 control input ports as the VST 3 processor's parameters. Ports carry plain values (dB;
// the `enabled` port 1 while processing, the inverse of the bypass parameter); the processor gets
// normalised values. A value outside its port's range counts as the nearest end of it, a NaN as
// no change (the parameter keeps its last value, the default before any other).
#pragma once

#include "lv2/common/qxlv2ports.h"
#include "lv2/plugin/qxlv2parameterchanges.h"

namespace QXLV2 {

class ControlPorts
{
public:
	ControlPorts ();

	// The port of parameter `id` (0..32), or null when the host disconnects it.
	void connect (Steinberg::Vst::ParamID id, const float* port) { ports[id] = port; }

	// Adds to `changes` every parameter whose connected port holds a usable value other than the
	// one last given to the processor. Real-time safe.
	void collect (ParameterChanges& changes);

	// The normalised value of a port value for parameter `id`; false for a NaN.
	static bool toNormalised (Steinberg::Vst::ParamID id, float portValue, double& normalised);

private:
	const float* ports[kNumControls] {};
	double given[kNumControls]; // normalised values last given to the processor
};

} // namespace QXLV2
