// The run loop served from the host's idle calls: descriptors' handlers run when readable, timers
// when due and at most once per call, and a handler that unregisters itself or another while the
// loop serves is not called again.
#include "lv2/ui/idlerunloop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

namespace {

using namespace Steinberg;
using QXLV2::IdleRunLoop;

class Handler : public Linux::IEventHandler, public Linux::ITimerHandler
{
public:
	explicit Handler (std::function<void ()> call = nullptr) : onCall (std::move (call)) {}
	void PLUGIN_API onFDIsSet (Linux::FileDescriptor) override { called (); }
	void PLUGIN_API onTimer () override { called (); }
	tresult PLUGIN_API queryInterface (const TUID, void** obj) override
	{
		*obj = nullptr;
		return kNoInterface;
	}
	uint32 PLUGIN_API addRef () override { return ++references; }
	uint32 PLUGIN_API release () override { return --references; }

	int calls {0};
	uint32 references {1};

private:
	void called ()
	{
		++calls;
		if (onCall)
			onCall ();
	}
	std::function<void ()> onCall;
};

TEST (IdleRunLoop, ServesReadableDescriptorsOnly)
{
	int pipeEnds[2];
	ASSERT_EQ (::pipe (pipeEnds), 0);
	IdleRunLoop loop;
	Handler handler;
	ASSERT_EQ (loop.registerEventHandler (&handler, pipeEnds[0]), kResultTrue);
	loop.serve ();
	EXPECT_EQ (handler.calls, 0);
	ASSERT_EQ (::write (pipeEnds[1], "x", 1), 1);
	loop.serve ();
	EXPECT_EQ (handler.calls, 1);
	EXPECT_EQ (loop.unregisterEventHandler (&handler), kResultTrue);
	loop.serve ();
	EXPECT_EQ (handler.calls, 1);
	EXPECT_EQ (handler.references, 1u); // the loop keeps no reference after unregistering
	EXPECT_EQ (loop.unregisterEventHandler (&handler), kResultFalse);
	::close (pipeEnds[0]);
	::close (pipeEnds[1]);
}

TEST (IdleRunLoop, TimersRunWhenDueAtMostOncePerIdleCall)
{
	IdleRunLoop loop;
	Handler handler;
	const auto start = IdleRunLoop::Clock::now ();
	ASSERT_EQ (loop.registerTimer (&handler, 50), kResultTrue);
	loop.serve (start);
	EXPECT_EQ (handler.calls, 0);
	// A host that idles late: ten periods have passed, one call.
	loop.serve (start + std::chrono::milliseconds (500));
	EXPECT_EQ (handler.calls, 1);
	loop.serve (start + std::chrono::milliseconds (520));
	EXPECT_EQ (handler.calls, 1);
	loop.serve (start + std::chrono::milliseconds (551));
	EXPECT_EQ (handler.calls, 2);
	EXPECT_EQ (loop.unregisterTimer (&handler), kResultTrue);
	EXPECT_EQ (loop.getNbTimers (), 0u);
	EXPECT_EQ (loop.registerTimer (nullptr, 10), kInvalidArgument);
}

TEST (IdleRunLoop, AHandlerUnregisteredWhileServingIsNotCalled)
{
	IdleRunLoop loop;
	Handler second;
	Handler first ([&] { loop.unregisterTimer (&second); });
	ASSERT_EQ (loop.registerTimer (&first, 1), kResultTrue);
	ASSERT_EQ (loop.registerTimer (&second, 1), kResultTrue);
	loop.serve (IdleRunLoop::Clock::now () + std::chrono::seconds (1));
	EXPECT_EQ (first.calls, 1);
	EXPECT_EQ (second.calls, 0);
	EXPECT_EQ (loop.getNbTimers (), 1u);
	loop.unregisterTimer (&first);
	EXPECT_EQ (first.references, 1u);
}

} // namespace
