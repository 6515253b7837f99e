// A VST 3 module loaded the way a host loads it: the library inside the bundle is opened, its
// module entry is called and its plug-in factory is asked for vendor and class descriptions.
// Unloading runs in reverse: factory released, module exit, library closed.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <memory>
#include <string>
#include <vector>

namespace QXHost {

class ModuleLibrary;

class HostModule
{
public:
	// bundlePath names a ".vst3" bundle folder or the library file itself. nullptr on failure,
	// with the reason in error. Without enterModule, the module entry is not called (on Windows
	// InitDll and ExitDll are optional, and some hosts call neither).
	static std::shared_ptr<HostModule> load (const std::string& bundlePath, std::string& error,
	                                         bool enterModule = true);
	~HostModule ();

	HostModule (const HostModule&) = delete;
	HostModule& operator= (const HostModule&) = delete;

	// Runs the module exit now, while the library stays loaded (false when it fails, or when the
	// module was not entered or has been left already); unloading does not run it again.
	bool exitModule ();
	// Unloading will not run the module exit: the library is only closed, as by a Windows host
	// that unloads with FreeLibrary alone.
	void unloadWithoutExit () { entered = false; }

	const std::string& libraryPath () const { return library; }
	Steinberg::IPluginFactory* factory () const { return pluginFactory.get (); }
	const Steinberg::PFactoryInfo& factoryInfo () const { return info; }
	// Every class entry in the factory's order (from IPluginFactory2 when the factory has it).
	const std::vector<Steinberg::PClassInfo2>& classes () const { return classList; }
	// The first class of the category, nullptr if there is none.
	const Steinberg::PClassInfo2* findClass (const char* category) const;

	// Creates an instance of a class by ID and returns the requested interface with one reference
	// for the caller; nullptr if the factory cannot.
	template <typename Interface>
	Steinberg::IPtr<Interface> create (const Steinberg::TUID cid) const
	{
		void* obj = nullptr;
		if (pluginFactory->createInstance (cid, Interface::iid.toTUID (), &obj) != Steinberg::kResultOk || !obj)
			return nullptr;
		return Steinberg::owned (static_cast<Interface*> (obj));
	}

	// Where the library of a bundle lies: <bundle>/Contents/<arch>-linux/<bundle name>.so (on
	// Windows <bundle>/Contents/<arch>-win/<bundle name>.vst3), or the path itself when it is a file.
	static std::string libraryInBundle (const std::string& bundlePath);

private:
	HostModule () = default;

	std::unique_ptr<ModuleLibrary> moduleLibrary;
	bool entered {false};
	std::string library;
	Steinberg::IPtr<Steinberg::IPluginFactory> pluginFactory;
	Steinberg::PFactoryInfo info;
	std::vector<Steinberg::PClassInfo2> classList;
};

} // namespace QXHost
