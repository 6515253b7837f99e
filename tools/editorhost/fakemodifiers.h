// The modifier keys that the hosts' real input (FakeInput, on X11 and on Windows) holds down.
#pragma once

#include <cstdint>

namespace QXHost {

enum FakeModifier : uint32_t
{
	kFakeShift = 1u << 0,
	kFakeAlt = 1u << 1,
	kFakeControl = 1u << 2,
};

} // namespace QXHost
