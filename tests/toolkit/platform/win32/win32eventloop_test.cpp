// The Win32 event loop: timers of a hidden window, ticking on the thread that runs the message
// loop, stopped one by one, by themselves or all with the loop.
#include "platform/win32/window/win32eventloop.h"
#include "serve.h"
#include "win32testsupport.h"

#include <memory>
#include <set>

namespace {

using QXHost::serveFor;
using QXHost::serveUntil;
using VSTGUI::Platform::IEventLoop;
using VSTGUI::Platform::Win32EventLoop;

// Long enough for a 10 ms timer to tick several times, were it still running.
constexpr int kWhileStoppedMs = 150;

class Win32EventLoopTest : public testing::Test
{
protected:
	void SetUp () override
	{
		QX_SKIP_WITHOUT_WINDOW_SYSTEM ();
		loop = std::make_unique<Win32EventLoop> ();
		ASSERT_TRUE (loop->valid ()) << loop->error ();
	}

	std::unique_ptr<Win32EventLoop> loop;
};

TEST_F (Win32EventLoopTest, TimersTickOnTheLoopsThreadUntilStopped)
{
	int ticks = 0;
	std::set<DWORD> threads;
	const IEventLoop::TimerId id = loop->startTimer (10, [&] {
		++ticks;
		threads.insert (GetCurrentThreadId ());
	});
	ASSERT_NE (id, 0u);
	ASSERT_TRUE (serveUntil ([&] { return ticks >= 3; }));
	EXPECT_EQ (threads, std::set<DWORD> {GetCurrentThreadId ()});

	loop->stopTimer (id);
	const int stoppedAt = ticks;
	serveFor (kWhileStoppedMs);
	EXPECT_EQ (ticks, stoppedAt);
	loop->stopTimer (id); // again: nothing happens
}

TEST_F (Win32EventLoopTest, ATimerMayStopItselfWhileOthersGoOn)
{
	int once = 0;
	int other = 0;
	IEventLoop::TimerId self = 0;
	self = loop->startTimer (10, [&] {
		++once;
		loop->stopTimer (self);
	});
	const IEventLoop::TimerId otherId = loop->startTimer (10, [&] { ++other; });
	EXPECT_NE (self, otherId);
	ASSERT_TRUE (serveUntil ([&] { return other >= 5; }));
	EXPECT_EQ (once, 1);
}

TEST_F (Win32EventLoopTest, DestroyingTheLoopStopsEveryTimerEvenFromATick)
{
	int ticks = 0;
	loop->startTimer (10, [&] { ++ticks; });
	loop->startTimer (10, [&] {
		++ticks;
		loop.reset ();
	});
	ASSERT_TRUE (serveUntil ([&] { return !loop; }));
	const int stoppedAt = ticks;
	serveFor (kWhileStoppedMs);
	EXPECT_EQ (ticks, stoppedAt);
}

TEST_F (Win32EventLoopTest, ThereAreNoFileDescriptorsToWatch)
{
	bool called = false;
	EXPECT_FALSE (loop->watchFileDescriptor (0, [&] { called = true; }));
	loop->unwatchFileDescriptor (0);
	serveFor (20);
	EXPECT_FALSE (called);
}

} // namespace
