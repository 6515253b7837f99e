/*
 * Turns the control ports' plain values into normalised parameter changes for the processor. The
 * constructor seeds each parameter's last-given value with its default, so collect() reports only
 * ports that differ from what the processor already has. toNormalised() clamps a value to the
 * parameter's plain range and inverts the enabled toggle.
 */
#include "lv2/plugin/qxlv2controls.h"

#include "source/plugcatalogue.h"

#include <algorithm>
#include <cmath>

namespace QXLV2 {

using namespace Steinberg;
using namespace Steinberg::Vst;

ControlPorts::ControlPorts ()
{
	for (ParamID id = 0; id < kNumControls; ++id)
		given[id] = Catalogue::find (id)->defaultNormalised;
}

bool ControlPorts::toNormalised (ParamID id, float portValue, double& normalised)
{
	if (std::isnan (portValue))
		return false;
	if (id == Catalogue::kBypassId)
	{
		// lv2:toggled: above zero is on, i.e. processing; the bypass parameter is its inverse.
		normalised = portValue > 0.f ? 0. : 1.;
		return true;
	}
	const Catalogue::Entry& entry = *Catalogue::find (id);
	const double plain = std::clamp (static_cast<double> (portValue), entry.plainMin, entry.plainMax);
	normalised = Catalogue::toNormalised (id, plain);
	return true;
}

void ControlPorts::collect (ParameterChanges& changes)
{
	for (ParamID id = 0; id < kNumControls; ++id)
	{
		double normalised = 0.;
		// A disconnected port or a NaN leaves `given` as it was, so the parameter keeps its last
		// value.
		if (ports[id] && toNormalised (id, *ports[id], normalised) && normalised != given[id])
		{
			given[id] = normalised;
			changes.set (id, normalised);
		}
	}
}

} // namespace QXLV2
