// Definitions of the Linux run-loop interface IDs (the host's IRunLoop and the plug-in's event and
// timer handlers), which the SDK declares on Linux only.
#include "pluginterfaces/gui/iplugview.h"

namespace Steinberg {
namespace Linux {
DEF_CLASS_IID (IRunLoop)
DEF_CLASS_IID (IEventHandler)
DEF_CLASS_IID (ITimerHandler)
} // namespace Linux
} // namespace Steinberg
