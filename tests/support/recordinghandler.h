// A host's component handler that records what the editor's edits make of it.
#pragma once

#include "edithandler.h"

#include <string>
#include <vector>

namespace QXTest {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Records the host's side of every edit: calls as text ("begin 1", "perform 1", "end 1") and the
// performed values.
class RecordingHandler : public QXHost::EditHandler
{
public:
	tresult PLUGIN_API beginEdit (ParamID id) override { return record ("begin " + std::to_string (id)); }
	tresult PLUGIN_API performEdit (ParamID id, ParamValue value) override
	{
		performed.push_back (value);
		return record ("perform " + std::to_string (id));
	}
	tresult PLUGIN_API endEdit (ParamID id) override { return record ("end " + std::to_string (id)); }

	std::vector<std::string> calls;
	std::vector<ParamValue> performed;

private:
	tresult record (const std::string& call)
	{
		calls.push_back (call);
		return kResultOk;
	}
};

} // namespace QXTest
