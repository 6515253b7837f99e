// The bundle as a host's scanner sees it: exports, module entry, factory, class entries.
#include "hostsupport.h"
#include "platform/modulelibrary.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

const FUID processorId (0x7EFE7007, 0xB1F54669, 0xB790EADB, 0x6D95B7FB);
const FUID controllerId (0xFE268878, 0x86F749F4, 0xAF742169, 0x8BE427BA);

// The library opened directly, without the host library's bookkeeping.
struct RawModule
{
	RawModule ()
	{
		std::string error;
		library = qxhost::ModuleLibrary::open (qxhost::HostModule::libraryInBundle (QX_TEST_BUNDLE), error);
		EXPECT_TRUE (library) << error;
	}
	template <typename Function>
	Function symbol (const char* name) const
	{
		return library ? reinterpret_cast<Function> (library->symbol (name)) : nullptr;
	}
	std::unique_ptr<qxhost::ModuleLibrary> library;
};

// The platform's entry points: ModuleEntry and ModuleExit, or InitDll and ExitDll.
TEST (Module, EntryCountsPairsAndRefusesAnUnmatchedExit)
{
	RawModule raw;
	ASSERT_TRUE (raw.library && raw.library->hasEntryPoints ());
	const qxhost::ModuleLibrary& module = *raw.library;
	EXPECT_FALSE (module.exit ()) << "exit before any entry";
	EXPECT_TRUE (module.enter ());
	EXPECT_TRUE (module.enter ());
	EXPECT_TRUE (module.exit ());
	EXPECT_TRUE (module.exit ());
	EXPECT_FALSE (module.exit ()) << "a third exit after two entries";
}

TEST (Module, GetPluginFactorySharesOneFactoryThatGoesWithItsLastReference)
{
	RawModule raw;
	auto getFactory = raw.symbol<GetFactoryProc> ("GetPluginFactory");
	ASSERT_NE (getFactory, nullptr);

	IPluginFactory* first = getFactory ();
	IPluginFactory* second = getFactory ();
	ASSERT_NE (first, nullptr);
	EXPECT_EQ (first, second);
	EXPECT_EQ (first->addRef (), 3u) << "one reference per caller";
	first->release ();
	second->release ();
	EXPECT_EQ (first->release (), 0u);

	// The released factory is gone; the next call builds a complete new one.
	IPluginFactory* again = getFactory ();
	ASSERT_NE (again, nullptr);
	EXPECT_EQ (again->addRef (), 2u);
	again->release ();
	EXPECT_EQ (again->countClasses (), 2);
	EXPECT_EQ (again->release (), 0u);
}

TEST (Module, FactoryInfoAndClassEntriesAreExactlyTheIdentity)
{
	auto module = qxtest::loadBuiltBundle ();
	ASSERT_TRUE (module);

	PFactoryInfo expectedFactory ("Tessaly", "", "", 16);
	const PFactoryInfo& info = module->factoryInfo ();
	EXPECT_STREQ (info.vendor, expectedFactory.vendor);
	EXPECT_EQ (info.flags, 16);
	EXPECT_EQ (std::strncmp (info.email, "mailto:", 7), 0) << info.email;
	EXPECT_NE (info.url[0], 0);

	const PClassInfo2 expected[2] = {
	    {processorId.toTUID (), 0x7FFFFFFF, "Audio Module Class", "qx Morvane", 1, "Fx|EQ", "",
	     "2.0.2.0", "VST 3.7.1"},
	    {controllerId.toTUID (), 0x7FFFFFFF, "Component Controller Class", "qx Morvane Controller", 0,
	     "", "", "2.0.2.0", "VST 3.7.1"},
	};
	ASSERT_EQ (module->factory ()->countClasses (), 2);
	FUnknownPtr<IPluginFactory3> factory3 (module->factory ());
	ASSERT_TRUE (factory3);
	for (int32 i = 0; i < 2; ++i)
	{
		PClassInfo2 entry;
		ASSERT_EQ (factory3->getClassInfo2 (i, &entry), kResultOk);
		EXPECT_EQ (std::memcmp (&entry, &expected[i], sizeof entry), 0)
		    << "class " << i << ": " << entry.name << " / " << entry.category << " / "
		    << entry.subCategories << " / " << entry.version << " / " << entry.sdkVersion;

		PClassInfo plain;
		ASSERT_EQ (factory3->getClassInfo (i, &plain), kResultOk);
		EXPECT_EQ (std::memcmp (plain.cid, expected[i].cid, sizeof (TUID)), 0);
		EXPECT_STREQ (plain.name, expected[i].name);

		PClassInfoW wide;
		ASSERT_EQ (factory3->getClassInfoUnicode (i, &wide), kResultOk);
		EXPECT_EQ (std::u16string (reinterpret_cast<const char16_t*> (wide.name)),
		           i == 0 ? u"qx Morvane" : u"qx Morvane Controller");
		EXPECT_EQ (std::u16string (reinterpret_cast<const char16_t*> (wide.sdkVersion)), u"VST 3.7.1");
	}
}

TEST (Module, CreatesEachClassByIdWithItsInterfaces)
{
	auto module = qxtest::loadBuiltBundle ();
	ASSERT_TRUE (module);

	auto component = module->create<IComponent> (processorId.toTUID ());
	ASSERT_TRUE (component);
	EXPECT_TRUE (FUnknownPtr<IAudioProcessor> (component));
	TUID named;
	ASSERT_EQ (component->getControllerClassId (named), kResultOk);
	EXPECT_EQ (FUID::fromTUID (named), controllerId);

	auto controller = module->create<IEditController> (controllerId.toTUID ());
	ASSERT_TRUE (controller);
	EXPECT_FALSE (FUnknownPtr<IAudioProcessor> (controller));

	void* obj = reinterpret_cast<void*> (1);
	EXPECT_NE (module->factory ()->createInstance (controllerId.toTUID (), IAudioProcessor::iid.toTUID (), &obj),
	           kResultOk);
	EXPECT_EQ (obj, nullptr);
	EXPECT_NE (module->factory ()->createInstance (FUID (1, 2, 3, 4).toTUID (), FUnknown::iid.toTUID (), &obj),
	           kResultOk);
	EXPECT_EQ (obj, nullptr);
}

TEST (Module, LoadFailuresAreReported)
{
	std::string error;
	EXPECT_FALSE (qxhost::HostModule::load ("/nonexistent/QX_Morvane.vst3", error));
	EXPECT_NE (error.find ("no plug-in bundle"), std::string::npos) << error;
	error.clear ();
	EXPECT_FALSE (qxhost::HostModule::load (QX_TEST_NOT_A_MODULE, error));
	EXPECT_NE (error.find ("cannot load"), std::string::npos) << error;
}

} // namespace
