#include "graphicscaches.h"

namespace QXHost {

// The Windows host draws nothing of its own and keeps no graphics library state.
void releaseGraphicsCaches ()
{}

} // namespace QXHost
