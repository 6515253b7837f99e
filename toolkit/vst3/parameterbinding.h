// Keeps controls in step with an edit controller's parameters, both ways.
//
// A bound control's tag is a parameter ID. When the user changes the control, the controller gets
// beginEdit, setParamNormalized with performEdit, and endEdit (which reach the host). When the
// parameter changes (host automation, setComponentState, another control), every control bound to
// it takes the new value: the binding observes the parameter objects as their dependent. Value
// displays show the controller's own text for the value (getParamStringByValue).
#pragma once

#include "../lib/iviewlistener.h"

#include "base/source/fobject.h"
#include "pluginterfaces/base/smartpointer.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <map>
#include <vector>

namespace VSTGUI {

class CControl;

class ParameterBinding final : public Steinberg::FObject, public ViewListenerAdapter
{
public:
	// The controller must outlive the binding (the editor holds a reference to it).
	explicit ParameterBinding (Steinberg::Vst::EditController* controller);
	~ParameterBinding () override;

	// Binds a control to the parameter whose ID is its tag, and gives it the parameter's value.
	// False (and nothing bound) when the controller has no such parameter.
	bool bind (CControl* control);
	bool isBound (const CControl* control) const;
	// Unbinds everything: ends edit gestures still open at the controller and stops observing.
	void unbindAll ();

	// The user's side, as the controls report it.
	void beginEdit (CControl* control);
	void valueChanged (CControl* control);
	void endEdit (CControl* control);

	// The parameter's side (IDependent).
	void PLUGIN_API update (Steinberg::FUnknown* changedUnknown, Steinberg::int32 message) override;

	// A bound control going away is forgotten.
	void viewWillDelete (CView* view) override;

	OBJ_METHODS (ParameterBinding, FObject)

private:
	struct Binding
	{
		Steinberg::IPtr<Steinberg::Vst::Parameter> parameter; // kept alive while observed
		std::vector<CControl*> controls;
		int openEdits {0};
	};

	Binding* find (const CControl* control);
	void closeBinding (Steinberg::Vst::ParamID id, Binding& binding);
	void pushValue (const Binding& binding);

	Steinberg::Vst::EditController* controller;
	std::map<Steinberg::Vst::ParamID, Binding> bindings;
};

} // namespace VSTGUI
