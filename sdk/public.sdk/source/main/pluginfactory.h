// Steinberg::CPluginFactory: the plug-in factory that the installed SDK copy does not ship. It
// publishes a PFactoryInfo and a list of registered classes, each with a create function, through
// IPluginFactory, IPluginFactory2 and IPluginFactory3.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>
#include <vector>

namespace Steinberg {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor" // COM-style interfaces: deleted only by release()
class CPluginFactory : public IPluginFactory3
{
public:
	// Creates one instance of a class; the returned object carries one reference for the caller.
	using CreateFunc = FUnknown* (*)(void* context);

	// The new factory holds one reference, which belongs to its creator.
	explicit CPluginFactory (const PFactoryInfo& info);
	virtual ~CPluginFactory ();

	// Adds a class at the end of the list. False for a missing info or create function.
	bool registerClass (const PClassInfo2* info, CreateFunc createFunc, void* context = nullptr);
	bool isClassRegistered (const FUID& cid) const;

	//---FUnknown
	tresult PLUGIN_API queryInterface (const TUID queried, void** obj) SMTG_OVERRIDE;
	uint32 PLUGIN_API addRef () SMTG_OVERRIDE;
	uint32 PLUGIN_API release () SMTG_OVERRIDE;

	//---IPluginFactory
	tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) SMTG_OVERRIDE;
	int32 PLUGIN_API countClasses () SMTG_OVERRIDE;
	tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) SMTG_OVERRIDE;
	tresult PLUGIN_API createInstance (FIDString cid, FIDString interfaceId, void** obj) SMTG_OVERRIDE;

	//---IPluginFactory2
	tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) SMTG_OVERRIDE;

	//---IPluginFactory3
	tresult PLUGIN_API getClassInfoUnicode (int32 index, PClassInfoW* info) SMTG_OVERRIDE;
	tresult PLUGIN_API setHostContext (FUnknown* context) SMTG_OVERRIDE;

private:
	struct ClassEntry
	{
		PClassInfo2 info;
		CreateFunc createFunc;
		void* context;
	};

	const ClassEntry* entryAt (int32 index) const;

	std::atomic<uint32> refCount {1};
	PFactoryInfo factoryInfo;
	std::vector<ClassEntry> classes;
	FUnknown* hostContext {nullptr};
};
#pragma GCC diagnostic pop

} // namespace Steinberg
