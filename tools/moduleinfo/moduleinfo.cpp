#include "moduleinfo.h"

#include "jsonwriter.h"
#include "qxnumbers.h"
#include "utf16.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace QXHost {

using namespace Steinberg;

namespace {

// A class entry with its texts in UTF-8.
struct ClassEntry
{
	std::string cid, category, name, vendor, version, sdkVersion, subCategories;
	uint32 classFlags;
	int32 cardinality;
};

// A fixed-size char8 field, which need not end in a NUL when full.
template <size_t size>
std::string field (const char8 (&text)[size])
{
	return std::string (text, strnlen (text, size));
}

// The class entries as a host reads them: the Unicode entries when the factory has them, else
// the 8-bit ones.
std::vector<ClassEntry> classEntries (const HostModule& module)
{
	std::vector<ClassEntry> entries;
	if (FUnknownPtr<IPluginFactory3> factory3 (module.factory ()); factory3)
	{
		const int32 count = factory3->countClasses ();
		for (int32 i = 0; i < count; ++i)
		{
			PClassInfoW entry;
			if (factory3->getClassInfoUnicode (i, &entry) == kResultOk)
				entries.push_back (
				    {classIdText (entry.cid), field (entry.category), toUtf8 (entry.name, PClassInfo::kNameSize),
				     toUtf8 (entry.vendor, PClassInfoW::kVendorSize), toUtf8 (entry.version, PClassInfoW::kVersionSize),
				     toUtf8 (entry.sdkVersion, PClassInfoW::kVersionSize), field (entry.subCategories),
				     entry.classFlags, entry.cardinality});
		}
		return entries;
	}
	for (const PClassInfo2& entry : module.classes ())
		entries.push_back ({classIdText (entry.cid), field (entry.category), field (entry.name), field (entry.vendor),
		                    field (entry.version), field (entry.sdkVersion), field (entry.subCategories),
		                    entry.classFlags, entry.cardinality});
	return entries;
}

std::vector<std::string> splitSubCategories (const std::string& text)
{
	std::vector<std::string> parts;
	if (text.empty ())
		return parts;
	size_t start = 0;
	for (size_t bar; (bar = text.find ('|', start)) != std::string::npos; start = bar + 1)
		parts.push_back (text.substr (start, bar - start));
	parts.push_back (text.substr (start));
	return parts;
}

// The scale of a snapshot file name after the class ID, 0 when the name is not a snapshot's.
double snapshotScale (const std::string& rest)
{
	const std::string plain = "_snapshot.png", scaled = "_snapshot_", suffix = "x.png";
	if (rest == plain)
		return 1.;
	if (rest.size () <= scaled.size () + suffix.size () || rest.compare (0, scaled.size (), scaled) != 0 ||
	    rest.compare (rest.size () - suffix.size (), suffix.size (), suffix) != 0)
		return 0.;
	const std::string number = rest.substr (scaled.size (), rest.size () - scaled.size () - suffix.size ());
	double scale = 0.;
	size_t used = 0;
	return QXNumbers::readLeading (number, scale, used) && used == number.size () && scale > 0. ? scale : 0.;
}

void writeFactoryInfo (JsonWriter& json, const PFactoryInfo& info)
{
	json.beginObject ("Factory Info");
	json.string ("Vendor", field (info.vendor));
	json.string ("URL", field (info.url));
	json.string ("E-Mail", field (info.email));
	json.beginObject ("Flags");
	json.boolean ("Unicode", info.flags & PFactoryInfo::kUnicode);
	json.boolean ("Classes Discardable", info.flags & PFactoryInfo::kClassesDiscardable);
	json.boolean ("Component Non Discardable", info.flags & PFactoryInfo::kComponentNonDiscardable);
	json.endObject ();
	json.endObject ();
}

void writeClass (JsonWriter& json, const ClassEntry& entry, const std::string& resourcesFolder)
{
	json.beginObject ();
	json.string ("CID", entry.cid);
	json.string ("Category", entry.category);
	json.string ("Name", entry.name);
	json.string ("Vendor", entry.vendor);
	json.string ("Version", entry.version);
	json.string ("SDKVersion", entry.sdkVersion);
	json.beginArray ("Sub Categories");
	for (const std::string& part : splitSubCategories (entry.subCategories))
		json.string (nullptr, part);
	json.endArray ();
	json.integer ("Class Flags", entry.classFlags);
	json.integer ("Cardinality", entry.cardinality);
	const auto snapshots = findSnapshots (resourcesFolder, entry.cid);
	if (!snapshots.empty ())
	{
		json.beginArray ("Snapshots");
		for (const SnapshotImage& image : snapshots)
		{
			json.beginObject ();
			json.number ("Scale Factor", image.scaleFactor);
			json.string ("Path", image.path);
			json.endObject ();
		}
		json.endArray ();
	}
	json.endObject ();
}

} // namespace

std::string classIdText (const TUID cid)
{
	char8 text[33];
	FUID::fromTUID (cid).toString (text);
	return text;
}

std::vector<SnapshotImage> findSnapshots (const std::string& resourcesFolder, const std::string& classId)
{
	std::vector<SnapshotImage> images;
	std::error_code error;
	for (const auto& file : std::filesystem::directory_iterator (resourcesFolder + "/Snapshots", error))
	{
		const std::string name = file.path ().filename ().string ();
		if (name.compare (0, classId.size (), classId) != 0)
			continue;
		if (const double scale = snapshotScale (name.substr (classId.size ())); scale > 0.)
			images.push_back ({scale, "Snapshots/" + name});
	}
	std::sort (images.begin (), images.end (),
	           [] (const SnapshotImage& a, const SnapshotImage& b) { return a.scaleFactor < b.scaleFactor; });
	return images;
}

std::string moduleInfoJson (const HostModule& module, const std::string& moduleName, const std::string& resourcesFolder)
{
	const auto classes = classEntries (module);
	JsonWriter json;
	json.beginObject ();
	json.string ("Name", moduleName);
	json.string ("Version", classes.empty () ? std::string () : classes.front ().version);
	writeFactoryInfo (json, module.factoryInfo ());
	json.beginArray ("Compatibility");
	json.endArray ();
	json.beginArray ("Classes");
	for (ClassEntry entry : classes)
	{
		// A class without a vendor of its own has the factory's, as hosts read it.
		if (entry.vendor.empty ())
			entry.vendor = field (module.factoryInfo ().vendor);
		writeClass (json, entry, resourcesFolder);
	}
	json.endArray ();
	json.endObject ();
	return json.text ();
}

} // namespace QXHost
