// The processor tells the controller its sample rate over their connection, from the main thread:
// at every set-up that takes effect, and at once when they are connected after one.
#include "source/plugcontroller.h"
#include "tests/support/processorrig.h"

#include <gtest/gtest.h>

namespace {

using namespace QXTest;

struct Components
{
	IPtr<PlugProcessor> processor = owned (new PlugProcessor);
	IPtr<PlugController> controller = owned (new PlugController);

	Components ()
	{
		processor->initialize (host ());
		controller->initialize (host ());
	}
	~Components ()
	{
		processor->disconnect (controller);
		controller->disconnect (processor);
		controller->terminate ();
		processor->terminate ();
	}
	void connect ()
	{
		processor->connect (controller);
		controller->connect (processor);
	}
	void setUp (double rate)
	{
		ProcessSetup setup {kRealtime, kSample32, 512, rate};
		processor->setupProcessing (setup);
	}
};

TEST (Connection, TheControllerLearnsTheProcessorsRate)
{
	Components c;
	c.connect ();
	EXPECT_EQ (c.controller->getProcessorSampleRate (), 0.) << "unknown until a set-up";
	c.setUp (22050.);
	EXPECT_EQ (c.controller->getProcessorSampleRate (), 22050.);

	// A set-up while active reaches the controller when it takes effect.
	c.processor->setActive (true);
	c.setUp (96000.);
	EXPECT_EQ (c.controller->getProcessorSampleRate (), 22050.);
	c.processor->setActive (false);
	EXPECT_EQ (c.controller->getProcessorSampleRate (), 96000.);

	c.setUp (-1.); // refused: nothing is said
	EXPECT_EQ (c.controller->getProcessorSampleRate (), 96000.);
}

TEST (Connection, AConnectionAfterTheSetUpCarriesTheRate)
{
	Components c;
	c.setUp (44100.); // nobody to tell yet
	c.connect ();
	EXPECT_EQ (c.controller->getProcessorSampleRate (), 44100.);
}

TEST (Connection, UnconnectedOrUnknownMessagesChangeNothing)
{
	Components c;
	c.setUp (48000.);
	EXPECT_EQ (c.controller->getProcessorSampleRate (), 0.);
	IPtr<IMessage> other = owned (c.processor->allocateMessage ());
	ASSERT_TRUE (other);
	other->setMessageID ("Something");
	c.controller->notify (other);
	other->setMessageID ("QXSampleRate"); // without its attribute
	EXPECT_EQ (c.controller->notify (other), kInvalidArgument);
	EXPECT_EQ (c.controller->getProcessorSampleRate (), 0.);
}

} // namespace
