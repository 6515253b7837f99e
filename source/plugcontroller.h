// The edit controller: publishes the 33 parameters, formats their values and rebuilds them from
// the processor's state.
#pragma once

#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg {
namespace Vst {

class PlugController : public EditController
{
public:
	~PlugController () override;

	static FUnknown* createInstance (void* context);

	tresult PLUGIN_API initialize (FUnknown* context) SMTG_OVERRIDE;
	tresult PLUGIN_API setComponentState (IBStream* state) SMTG_OVERRIDE;
	// The base's lookup throws for an index out of range; a host gets kResultFalse instead.
	tresult PLUGIN_API getParameterInfo (int32 paramIndex, ParameterInfo& info) SMTG_OVERRIDE;
	// A value that is not a number (a damaged project, a misbehaving host) sets the parameter's
	// default; the base clamps every other value to 0..1.
	tresult PLUGIN_API setParamNormalized (ParamID tag, ParamValue value) SMTG_OVERRIDE;
};

} // namespace Vst
} // namespace Steinberg
