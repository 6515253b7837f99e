// Compiled into each host-level test program on Linux.
#include <dlfcn.h>

namespace {

// The bundle's drawing libraries come and go with it. pixman allocates at load time and keeps the
// blocks in its globals, so once closing the bundle has unloaded it LeakSanitizer reports them as
// leaked. Holding pixman for the whole test process keeps those blocks reachable.
void* const pinnedPixman = ::dlopen ("libpixman-1.so.0", RTLD_NOW | RTLD_NODELETE);

} // namespace
