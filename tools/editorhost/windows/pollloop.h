// The host's loop on Windows is the thread's message queue: there is nothing to hold, and nothing
// to watch. This empty type stands where the Linux host passes its poll loop, so that code which
// opens editor sessions reads the same on both platforms.
#pragma once

namespace QXHost {

class PollLoop
{};

} // namespace QXHost
