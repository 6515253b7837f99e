// Ownership of the replies and events that xcb allocates with malloc.
#pragma once

#include <cstdlib>
#include <memory>

namespace QXHost {

struct FreeDeleter
{
	void operator() (void* p) const { std::free (p); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

} // namespace QXHost
