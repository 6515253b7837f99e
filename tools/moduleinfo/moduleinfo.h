// The module description that hosts read instead of loading a VST 3 module (moduleinfo.json in the
// bundle's Resources folder): the factory's information and class entries as the loaded module
// reports them, and the editor snapshots that lie in the bundle.
#pragma once

#include "hostmodule.h"

#include <string>
#include <vector>

namespace QXHost {

struct SnapshotImage
{
	double scaleFactor;
	std::string path; // relative to the Resources folder
};

// A class ID as hosts write it: 32 upper-case hex digits.
std::string classIdText (const Steinberg::TUID cid);

// The snapshots of one class in <resources>/Snapshots: <class ID>_snapshot.png (scale 1) and
// <class ID>_snapshot_<scale>x.png, by increasing scale. Other files are not snapshots.
std::vector<SnapshotImage> findSnapshots (const std::string& resourcesFolder, const std::string& classId);

// The JSON document: "Name", "Version" (the first class's version), "Factory Info",
// "Compatibility" (empty) and "Classes", each class with the snapshots found for it and, when it
// names no vendor of its own, the factory's.
std::string moduleInfoJson (const HostModule& module, const std::string& moduleName,
                            const std::string& resourcesFolder);

} // namespace QXHost
