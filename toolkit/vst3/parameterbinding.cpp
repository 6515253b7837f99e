#include "parameterbinding.h"

#include "../lib/controls/ccontrol.h"
#include "../lib/controls/cparamdisplay.h"

#include "base/source/fstring.h"
#include "base/source/updatehandler.h"

#include <algorithm>

namespace VSTGUI {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Without an update handler, FObject::changed reaches no dependent at all. While any binding
// exists, the module has one (unless someone else already installed theirs).
int updateHandlerUsers = 0;
UpdateHandler* ownUpdateHandler = nullptr;

void acquireUpdateHandler ()
{
	if (updateHandlerUsers++ == 0 && FObject::getUpdateHandler () == nullptr)
		ownUpdateHandler = new UpdateHandler; // installs itself
}

void releaseUpdateHandler ()
{
	if (--updateHandlerUsers == 0 && ownUpdateHandler)
	{
		ownUpdateHandler->release (); // uninstalls itself
		ownUpdateHandler = nullptr;
	}
}

std::string displayText (EditController* controller, ParamID id, double normalised)
{
	String128 text {};
	if (controller->getParamStringByValue (id, normalised, text) != kResultOk)
		return {};
	String converted (text);
	converted.toMultiByte (kCP_Utf8);
	return converted.text8 () ? converted.text8 () : "";
}

} // namespace

ParameterBinding::ParameterBinding (EditController* c) : controller (c)
{
	acquireUpdateHandler ();
}

ParameterBinding::~ParameterBinding ()
{
	unbindAll ();
	releaseUpdateHandler ();
}

bool ParameterBinding::bind (CControl* control)
{
	if (!control || control->getTag () < 0 || isBound (control))
		return false;
	const auto id = static_cast<ParamID> (control->getTag ());
	Parameter* parameter = controller->getParameterObject (id);
	if (!parameter)
		return false;

	auto& binding = bindings[id];
	if (!binding.parameter)
	{
		binding.parameter = parameter;
		parameter->addDependent (this);
	}
	binding.controls.push_back (control);
	control->registerViewListener (this);

	if (auto display = dynamic_cast<CParamDisplay*> (control); display && !dynamic_cast<CTextLabel*> (control))
	{
		EditController* c = controller;
		display->setValueToStringFunction ([c, id] (float value, std::string& result, CParamDisplay* d) {
			const float range = d->getMax () - d->getMin ();
			const double normalised = range > 0.f ? (value - d->getMin ()) / range : value;
			result = displayText (c, id, normalised);
			return !result.empty ();
		});
	}
	control->setValueNormalized (static_cast<float> (parameter->getNormalized ()));
	control->invalid ();
	return true;
}

bool ParameterBinding::isBound (const CControl* control) const
{
	return const_cast<ParameterBinding*> (this)->find (control) != nullptr;
}

ParameterBinding::Binding* ParameterBinding::find (const CControl* control)
{
	if (!control || control->getTag () < 0)
		return nullptr;
	auto it = bindings.find (static_cast<ParamID> (control->getTag ()));
	if (it == bindings.end ())
		return nullptr;
	auto& controls = it->second.controls;
	return std::find (controls.begin (), controls.end (), control) != controls.end () ? &it->second : nullptr;
}

void ParameterBinding::unbindAll ()
{
	auto all = std::move (bindings);
	bindings.clear ();
	for (auto& [id, binding] : all)
	{
		for (auto control : binding.controls)
			control->unregisterViewListener (this);
		closeBinding (id, binding);
	}
}

void ParameterBinding::closeBinding (ParamID id, Binding& binding)
{
	// A gesture cut short (the editor closed mid-drag) still ends at the host.
	for (; binding.openEdits > 0; --binding.openEdits)
		controller->endEdit (id);
	binding.parameter->removeDependent (this);
}

void ParameterBinding::beginEdit (CControl* control)
{
	if (auto binding = find (control))
	{
		++binding->openEdits;
		controller->beginEdit (binding->parameter->getInfo ().id);
	}
}

void ParameterBinding::valueChanged (CControl* control)
{
	auto binding = find (control);
	if (!binding)
		return;
	const ParamID id = binding->parameter->getInfo ().id;
	// The controller's value first (its dependents, the other controls, follow), then the host
	// gets exactly what the parameter holds after its own clamping.
	controller->setParamNormalized (id, control->getValueNormalized ());
	controller->performEdit (id, controller->getParamNormalized (id));
}

void ParameterBinding::endEdit (CControl* control)
{
	auto binding = find (control);
	if (!binding || binding->openEdits == 0)
		return;
	--binding->openEdits;
	controller->endEdit (binding->parameter->getInfo ().id);
}

void PLUGIN_API ParameterBinding::update (FUnknown* changedUnknown, int32 message)
{
	if (message != kChanged)
		return;
	for (auto& entry : bindings)
		if (entry.second.parameter->unknownCast () == changedUnknown)
		{
			pushValue (entry.second);
			return;
		}
}

void ParameterBinding::pushValue (const Binding& binding)
{
	const auto value = static_cast<float> (binding.parameter->getNormalized ());
	for (auto control : binding.controls)
		if (control->getValueNormalized () != value)
			control->setValueNormalized (value);
}

void ParameterBinding::viewWillDelete (CView* view)
{
	for (auto it = bindings.begin (); it != bindings.end (); ++it)
	{
		auto& controls = it->second.controls;
		auto found = std::find (controls.begin (), controls.end (), view);
		if (found == controls.end ())
			continue;
		view->unregisterViewListener (this);
		controls.erase (found);
		if (controls.empty ())
		{
			closeBinding (it->first, it->second);
			bindings.erase (it);
		}
		return;
	}
}

} // namespace VSTGUI
