// A dependent of the controller and of every parameter at once, for the editor's sub-controllers
// that redraw when a value, the sample rate or the editor's settings change.
#pragma once

#include "plugcatalogue.h"
#include "plugcontroller.h"

#include <vector>

class PlugControllerWatch
{
public:
	~PlugControllerWatch () { stop (); }

	// `dependent` hears the controller's and each parameter's changes until stop.
	void start (Steinberg::Vst::PlugController* controller, Steinberg::FObject* dependent)
	{
		stop ();
		if (!controller || !dependent)
			return;
		watched.push_back (controller);
		for (Steinberg::Vst::ParamID id = Steinberg::Vst::Catalogue::kLevelId;
		     id <= Steinberg::Vst::Catalogue::kBypassId; ++id)
			if (Steinberg::Vst::Parameter* parameter = controller->getParameterObject (id))
				watched.push_back (parameter);
		for (Steinberg::FObject* object : watched)
			object->addDependent (dependent);
		listener = dependent;
	}
	void stop ()
	{
		for (Steinberg::FObject* object : watched)
			object->removeDependent (listener);
		watched.clear ();
		listener = nullptr;
	}

private:
	std::vector<Steinberg::FObject*> watched;
	Steinberg::FObject* listener {nullptr};
};
