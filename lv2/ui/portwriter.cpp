/*
 * Converts between the controller's normalised values and the control ports' plain floats. An edit
 * is written to the host as a plain float, and edit gestures are passed to ui:touch.
 */
#include "portwriter.h"

#include "lv2/common/qxlv2ports.h"
#include "source/plugcatalogue.h"

#include <cmath>

namespace QXLV2 {

using namespace Steinberg;
using namespace Steinberg::Vst;

IMPLEMENT_FUNKNOWN_METHODS (PortWriter, IComponentHandler, IComponentHandler::iid)

PortWriter::PortWriter (LV2UI_Write_Function w, LV2UI_Controller c, const LV2UI_Touch* t)
: write (w), controller (c), touchFeature (t)
{
	FUNKNOWN_CTOR
}

bool PortWriter::portValue (ParamID id, ParamValue normalised, float& plain)
{
	// IDs at or beyond kNumParameters have no port.
	if (id >= static_cast<ParamID> (Catalogue::kNumParameters) || std::isnan (normalised))
		return false;
	if (id == Catalogue::kBypassId)
		plain = normalised >= 0.5 ? 0.f : 1.f;
	else
		plain = static_cast<float> (Catalogue::toPlain (id, normalised));
	return true;
}

bool PortWriter::normalisedValue (ParamID id, float plain, ParamValue& normalised)
{
	// A value that is not a number changes nothing, as in the plug-in (its port keeps its value).
	if (id >= static_cast<ParamID> (Catalogue::kNumParameters) || std::isnan (plain))
		return false;
	if (id == Catalogue::kBypassId)
		normalised = plain > 0.f ? 0. : 1.; // lv2:toggled: above zero is on (processing)
	else
		normalised = Catalogue::toNormalised (id, plain); // the controller clamps it to the range
	return true;
}

tresult PLUGIN_API PortWriter::beginEdit (ParamID id)
{
	return touch (id, true);
}

tresult PLUGIN_API PortWriter::performEdit (ParamID id, ParamValue valueNormalized)
{
	float plain = 0.f;
	// Without a write function, or for an invalid ID or value, nothing is written.
	if (!write || !portValue (id, valueNormalized, plain))
		return kInvalidArgument;
	// Format 0 tells the host it is a plain float for a control port.
	write (controller, controlPort (id), sizeof plain, 0, &plain);
	return kResultOk;
}

tresult PLUGIN_API PortWriter::endEdit (ParamID id)
{
	return touch (id, false);
}

tresult PLUGIN_API PortWriter::restartComponent (int32)
{
	return kNotImplemented;
}

tresult PortWriter::touch (ParamID id, bool grabbed)
{
	if (id >= static_cast<ParamID> (Catalogue::kNumParameters))
		return kInvalidArgument;
	// Without ui:touch the gesture still succeeds; only the notification is left out.
	if (touchFeature && touchFeature->touch)
		touchFeature->touch (touchFeature->handle, controlPort (id), grabbed);
	return kResultOk;
}

} // namespace QXLV2
