// What identifies the plug-in to a host: factory information, the two class entries, the module's
// name and version.
#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"

namespace Steinberg {
namespace Vst {
namespace Identity {

// Factory information.
constexpr const char* kVendor = "Tessaly";
constexpr const char* kVendorUrl = "https://www.tessaly.com";
constexpr const char* kVendorEmail = "mailto:support@tessaly.com";
constexpr int32 kFactoryFlags = PFactoryInfo::kUnicode;

// Both class entries.
constexpr const char* kVersionString = "2.0.2.0";
constexpr const char* kSdkVersionString = "VST 3.7.1";

// Processor (class index 0).
constexpr uint32 kProcessorUIDWords[4] = {0x7EFE7007, 0xB1F54669, 0xB790EADB, 0x6D95B7FB};
constexpr const char* kProcessorName = "qx Morvane";
constexpr const char* kProcessorCategory = "Audio Module Class";
constexpr uint32 kProcessorClassFlags = 1; // kDistributable
constexpr const char* kProcessorSubCategories = "Fx|EQ";

// Controller (class index 1).
constexpr uint32 kControllerUIDWords[4] = {0xFE268878, 0x86F749F4, 0xAF742169, 0x8BE427BA};
constexpr const char* kControllerName = "qx Morvane Controller";
constexpr const char* kControllerCategory = "Component Controller Class";
constexpr uint32 kControllerClassFlags = 0;
constexpr const char* kControllerSubCategories = "";

// Module.
constexpr const char* kModuleFileName = "QX_Morvane.vst3";
constexpr const char* kProductName = "qx Morvane";
constexpr const char* kShortVersion = "2.0.2";
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 2;
constexpr int kVersionBuild = 0;

inline FUID processorUID ()
{
	return FUID (kProcessorUIDWords[0], kProcessorUIDWords[1], kProcessorUIDWords[2], kProcessorUIDWords[3]);
}

inline FUID controllerUID ()
{
	return FUID (kControllerUIDWords[0], kControllerUIDWords[1], kControllerUIDWords[2], kControllerUIDWords[3]);
}

} // namespace Identity
} // namespace Vst
} // namespace Steinberg
