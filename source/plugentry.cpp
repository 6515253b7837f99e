// The module's entry points: the plug-in factory with the processor and controller classes, and
// the module hooks: nothing to set up, and at the last exit the editor's platform resources (on
// Windows the graphics libraries' objects, and the window class when no window uses it) go.
#include "source/plugcontroller.h"
#include "source/plugidentity.h"
#include "source/plugprocessor.h"

#include "public.sdk/source/main/moduleentry.h"
#include "public.sdk/source/main/pluginfactory.h"

#if QX_WITH_EDITOR
#include "vst3/editorplatform.h"
#endif

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

class ModuleFactory;
ModuleFactory* moduleFactory = nullptr;

// The module's one factory; it forgets itself when its last reference goes, so that the next
// GetPluginFactory builds a new one.
class ModuleFactory : public CPluginFactory
{
public:
	using CPluginFactory::CPluginFactory;
	~ModuleFactory () override
	{
		if (moduleFactory == this)
			moduleFactory = nullptr;
	}
};

const PFactoryInfo& factoryInfo ()
{
	static const PFactoryInfo info (Identity::kVendor, Identity::kVendorUrl, Identity::kVendorEmail,
	                                Identity::kFactoryFlags);
	return info;
}

const PClassInfo2& processorClass ()
{
	static const PClassInfo2 info (
	    Identity::processorUID ().toTUID (), PClassInfo::kManyInstances, Identity::kProcessorCategory,
	    Identity::kProcessorName, static_cast<int32> (Identity::kProcessorClassFlags),
	    Identity::kProcessorSubCategories, "", Identity::kVersionString, Identity::kSdkVersionString);
	return info;
}

const PClassInfo2& controllerClass ()
{
	static const PClassInfo2 info (
	    Identity::controllerUID ().toTUID (), PClassInfo::kManyInstances, Identity::kControllerCategory,
	    Identity::kControllerName, static_cast<int32> (Identity::kControllerClassFlags),
	    Identity::kControllerSubCategories, "", Identity::kVersionString, Identity::kSdkVersionString);
	return info;
}

} // namespace

bool InitModule ()
{
	return true;
}

bool DeinitModule ()
{
#if QX_WITH_EDITOR
	VSTGUI::EditorPlatform::releaseModuleResources ();
#endif
	return true;
}

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory ()
{
	if (moduleFactory)
	{
		moduleFactory->addRef ();
		return moduleFactory;
	}
	moduleFactory = new ModuleFactory (factoryInfo ());
	moduleFactory->registerClass (&processorClass (), PlugProcessor::createInstance);
	moduleFactory->registerClass (&controllerClass (), PlugController::createInstance);
	return moduleFactory;
}
