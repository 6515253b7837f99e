#include "public.sdk/source/main/pluginfactory.h"

#include "public.sdk/source/vst/vstcomponentbase.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;

namespace {

// A creatable class that counts its live instances and records the context it was made with.
class Probe : public Vst::ComponentBase
{
public:
	static inline int live = 0;
	static inline void* lastContext = nullptr;

	Probe () { ++live; }
	~Probe () override { --live; }
	static FUnknown* create (void* context)
	{
		lastContext = context;
		return static_cast<IPluginBase*> (new Probe);
	}
	static FUnknown* fail (void*) { return nullptr; }
};

// A factory that tells when it is destroyed.
class WatchedFactory : public CPluginFactory
{
public:
	WatchedFactory (const PFactoryInfo& info, bool& destroyedFlag) : CPluginFactory (info), destroyed (destroyedFlag) {}
	~WatchedFactory () override { destroyed = true; }

private:
	bool& destroyed;
};

const FUID firstId (0x11111111, 0x22222222, 0x33333333, 0x44444444);
const FUID secondId (0x55555555, 0x66666666, 0x77777777, 0x88888888);
const FUID unknownId (0x99999999, 0xAAAAAAAA, 0xBBBBBBBB, 0xCCCCCCCC);
int someContext = 0;

struct PluginFactoryTest : ::testing::Test
{
	PluginFactoryTest ()
	: first (firstId.toTUID (), PClassInfo::kManyInstances, "Audio Module Class", "First", 1, "Fx|EQ", "", "1.2.3.4",
	         "VST 3.7.1"),
	  second (secondId.toTUID (), 1, "Component Controller Class", "Second", 0, "", "Other", "5.6", "VST 3.7.1")
	{
		factory = new WatchedFactory (
		    PFactoryInfo ("Vendor", "https://example.org", "mailto:a@example.org", PFactoryInfo::kUnicode), destroyed);
		EXPECT_TRUE (factory->registerClass (&first, Probe::create));
		EXPECT_TRUE (factory->registerClass (&second, Probe::create, &someContext));
	}
	~PluginFactoryTest () override
	{
		if (!destroyed)
			factory->release ();
		EXPECT_EQ (Probe::live, 0) << "an instance leaked";
	}

	PClassInfo2 first, second;
	bool destroyed = false;
	CPluginFactory* factory;
};

TEST_F (PluginFactoryTest, ReportsFactoryInfoAndClassesInRegistrationOrder)
{
	PFactoryInfo info;
	ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
	EXPECT_STREQ (info.vendor, "Vendor");
	EXPECT_STREQ (info.url, "https://example.org");
	EXPECT_STREQ (info.email, "mailto:a@example.org");
	EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);

	ASSERT_EQ (factory->countClasses (), 2);
	const PClassInfo2* expected[] = {&first, &second};
	for (int32 i = 0; i < 2; ++i)
	{
		PClassInfo2 info2;
		ASSERT_EQ (factory->getClassInfo2 (i, &info2), kResultOk);
		EXPECT_EQ (std::memcmp (&info2, expected[i], sizeof info2), 0) << "class " << i;

		PClassInfo info1;
		ASSERT_EQ (factory->getClassInfo (i, &info1), kResultOk);
		EXPECT_EQ (std::memcmp (info1.cid, expected[i]->cid, sizeof (TUID)), 0);
		EXPECT_EQ (info1.cardinality, expected[i]->cardinality);
		EXPECT_STREQ (info1.category, expected[i]->category);
		EXPECT_STREQ (info1.name, expected[i]->name);

		PClassInfoW infoW;
		ASSERT_EQ (factory->getClassInfoUnicode (i, &infoW), kResultOk);
		EXPECT_EQ (std::memcmp (infoW.cid, expected[i]->cid, sizeof (TUID)), 0);
		EXPECT_EQ (infoW.classFlags, expected[i]->classFlags);
		EXPECT_STREQ (infoW.subCategories, expected[i]->subCategories);
		EXPECT_EQ (std::u16string (reinterpret_cast<const char16_t*> (infoW.version)), i == 0 ? u"1.2.3.4" : u"5.6");
		EXPECT_EQ (std::u16string (reinterpret_cast<const char16_t*> (infoW.vendor)), i == 0 ? u"" : u"Other");
	}
}

TEST_F (PluginFactoryTest, RefusesIndicesOutsideTheClassList)
{
	PClassInfo info1;
	PClassInfo2 info2;
	PClassInfoW infoW;
	for (int32 index : {-1, 2})
	{
		EXPECT_EQ (factory->getClassInfo (index, &info1), kInvalidArgument);
		EXPECT_EQ (factory->getClassInfo2 (index, &info2), kInvalidArgument);
		EXPECT_EQ (factory->getClassInfoUnicode (index, &infoW), kInvalidArgument);
	}
	EXPECT_EQ (factory->getClassInfo2 (0, nullptr), kInvalidArgument);
	EXPECT_FALSE (factory->registerClass (nullptr, Probe::create));
	EXPECT_FALSE (factory->registerClass (&first, nullptr));
	EXPECT_EQ (factory->countClasses (), 2);
}

TEST_F (PluginFactoryTest, CreatesByClassIdAndLeavesTheCallerTheOnlyReference)
{
	void* obj = nullptr;
	ASSERT_EQ (factory->createInstance (secondId.toTUID (), IPluginBase::iid.toTUID (), &obj), kResultOk);
	ASSERT_NE (obj, nullptr);
	EXPECT_EQ (Probe::live, 1);
	EXPECT_EQ (Probe::lastContext, &someContext) << "the registered context reaches the create function";
	auto* instance = static_cast<IPluginBase*> (obj);
	EXPECT_EQ (instance->addRef (), 2u);
	EXPECT_EQ (instance->release (), 1u);
	EXPECT_EQ (instance->release (), 0u);
	EXPECT_EQ (Probe::live, 0);

	ASSERT_EQ (factory->createInstance (firstId.toTUID (), FUnknown::iid.toTUID (), &obj), kResultOk);
	EXPECT_EQ (Probe::lastContext, nullptr);
	static_cast<FUnknown*> (obj)->release ();
}

TEST_F (PluginFactoryTest, FailedCreationReturnsNothingAndLeaksNothing)
{
	PClassInfo2 failing (unknownId.toTUID (), 1, "x", "Failing", 0, "", "", "", "");
	void* obj = reinterpret_cast<void*> (1);
	// Unknown class ID.
	EXPECT_EQ (factory->createInstance (FUID (1, 2, 3, 4).toTUID (), IPluginBase::iid.toTUID (), &obj), kNoInterface);
	EXPECT_EQ (obj, nullptr);
	// Known class, interface it does not have: the instance made for the query is gone again.
	obj = reinterpret_cast<void*> (1);
	EXPECT_EQ (factory->createInstance (firstId.toTUID (), IPluginFactory::iid.toTUID (), &obj), kNoInterface);
	EXPECT_EQ (obj, nullptr);
	EXPECT_EQ (Probe::live, 0);
	// A create function that fails.
	ASSERT_TRUE (factory->registerClass (&failing, Probe::fail));
	EXPECT_NE (factory->createInstance (unknownId.toTUID (), IPluginBase::iid.toTUID (), &obj), kResultOk);
	EXPECT_EQ (obj, nullptr);
	EXPECT_EQ (factory->createInstance (firstId.toTUID (), IPluginBase::iid.toTUID (), nullptr), kInvalidArgument);
}

TEST_F (PluginFactoryTest, AnswersAllThreeFactoryInterfacesAndDiesWithItsLastReference)
{
	for (const FUID* iid : {&FUnknown::iid, &IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid})
	{
		void* obj = nullptr;
		ASSERT_EQ (factory->queryInterface (iid->toTUID (), &obj), kResultOk);
		EXPECT_EQ (obj, static_cast<IPluginFactory3*> (factory));
		EXPECT_EQ (factory->release (), 1u);
	}
	void* obj = nullptr;
	EXPECT_EQ (factory->queryInterface (IPluginBase::iid.toTUID (), &obj), kNoInterface);
	EXPECT_EQ (obj, nullptr);

	EXPECT_EQ (factory->addRef (), 2u);
	EXPECT_EQ (factory->release (), 1u);
	EXPECT_FALSE (destroyed);
	EXPECT_EQ (factory->release (), 0u);
	EXPECT_TRUE (destroyed);
}

TEST_F (PluginFactoryTest, HoldsTheHostContextUntilReplacedOrDestroyed)
{
	auto* host = new FObject; // one reference, ours
	EXPECT_EQ (factory->setHostContext (host), kResultOk);
	EXPECT_EQ (host->getRefCount (), 2);
	EXPECT_EQ (factory->setHostContext (nullptr), kResultOk);
	EXPECT_EQ (host->getRefCount (), 1);
	factory->setHostContext (host);
	factory->release ();
	EXPECT_TRUE (destroyed);
	EXPECT_EQ (host->getRefCount (), 1);
	host->release ();
}

} // namespace
