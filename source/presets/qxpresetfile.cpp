#include "source/presets/qxpresetfile.h"

#include "source/plugidentity.h"
#include "source/plugstate.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Steinberg {
namespace Vst {
namespace {

std::string xmlEscaped (const std::string& text)
{
	std::string out;
	for (char c : text)
	{
		switch (c)
		{
			case '&': out += "&amp;"; break;
			case '<': out += "&lt;"; break;
			case '>': out += "&gt;"; break;
			case '"': out += "&quot;"; break;
			default: out += c;
		}
	}
	return out;
}

std::string xmlUnescaped (const std::string& text)
{
	std::string out;
	for (size_t i = 0; i < text.size (); ++i)
	{
		bool replaced = false;
		for (const auto& [entity, c] : {std::pair<const char*, char> {"&amp;", '&'},
		                                {"&lt;", '<'},
		                                {"&gt;", '>'},
		                                {"&quot;", '"'},
		                                {"&apos;", '\''}})
		{
			const std::string e (entity);
			if (text.compare (i, e.size (), e) == 0)
			{
				out += c;
				i += e.size () - 1;
				replaced = true;
				break;
			}
		}
		if (!replaced)
			out += text[i];
	}
	return out;
}

std::string attribute (const std::string& id, const std::string& value)
{
	return "\t<Attr id=\"" + id + "\" value=\"" + xmlEscaped (value) +
	       "\" type=\"string\" flags=\"writeProtected\"/>\n";
}

// The value of the meta-information attribute `id`, or "".
std::string attributeValue (const std::string& xml, const std::string& id)
{
	const std::string key = "id=\"" + id + "\"";
	const size_t at = xml.find (key);
	if (at == std::string::npos)
		return {};
	const size_t end = xml.find ('>', at);
	const size_t value = xml.find ("value=\"", at);
	if (value == std::string::npos || value > end)
		return {};
	const size_t close = xml.find ('"', value + 7);
	if (close == std::string::npos || close > end)
		return {};
	return xmlUnescaped (xml.substr (value + 7, close - value - 7));
}

} // namespace

std::vector<char> qxPresetFileBytes (const std::string& name, const PlugSettings& settings)
{
	MemoryStream state;
	writeState (settings, &state);
	state.seek (0, IBStream::kIBSeekSet, nullptr);
	const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MetaInfo>\n" +
	                        attribute ("MediaType", "VstPreset") + attribute ("Name", name) +
	                        attribute ("PlugInName", Identity::kProcessorName) +
	                        attribute ("PlugInCategory", Identity::kProcessorSubCategories) + "</MetaInfo>\n";
	// No controller state chunk: a factory preset sets the sound, never the user's editor settings.
	MemoryStream file;
	if (!PresetFile::savePreset (&file, Identity::processorUID (), &state, nullptr, xml.data (),
	                             static_cast<int32> (xml.size ())))
		return {};
	const char* data = file.getData ();
	return std::vector<char> (data, data + file.getSize ());
}

bool qxReadPresetBytes (const std::vector<char>& bytes, QXPresetFileContents& contents, std::string& error)
{
	auto stream = owned (new MemoryStream (const_cast<char*> (bytes.data ()), static_cast<TSize> (bytes.size ())));
	PresetFile file (stream);
	if (!file.readChunkList ())
	{
		error = "not a VST 3 preset file";
		return false;
	}
	if (file.getClassID () != Identity::processorUID ())
	{
		error = "a preset of another plug-in";
		return false;
	}
	const PresetFile::Entry* component = file.getEntry (kComponentState);
	if (!component)
	{
		error = "no component state";
		return false;
	}
	// The chunk list's offsets and sizes are the file's word: a chunk must lie inside the file.
	const auto inside = [&bytes] (const PresetFile::Entry& entry) {
		return entry.offset >= 0 && entry.size >= 0 && entry.offset <= static_cast<TSize> (bytes.size ()) &&
		       entry.size <= static_cast<TSize> (bytes.size ()) - entry.offset;
	};
	if (!inside (*component))
	{
		error = "not a VST 3 preset file";
		return false;
	}
	if (component->size != kStateStreamSize)
	{
		error = "the state is " + std::to_string (component->size) + " bytes, not " + std::to_string (kStateStreamSize);
		return false;
	}
	QXPresetFileContents read;
	if (!file.seekToComponentState () || readState (read.settings, stream) != kResultOk)
	{
		error = "the state does not read";
		return false;
	}
	read.componentState.assign (bytes.begin () + component->offset,
	                            bytes.begin () + component->offset + component->size);
	read.hasControllerState = file.contains (kControllerState);
	int32 size = 0;
	const PresetFile::Entry* meta = file.getEntry (kMetaInfo);
	if (meta && inside (*meta) && file.readMetaInfo (nullptr, size) && size > 0)
	{
		std::string xml (static_cast<size_t> (size), '\0');
		if (file.readMetaInfo (xml.data (), size))
		{
			xml.resize (static_cast<size_t> (size));
			read.name = attributeValue (xml, "Name");
			read.plugInName = attributeValue (xml, "PlugInName");
			read.plugInCategory = attributeValue (xml, "PlugInCategory");
		}
	}
	contents = read;
	return true;
}

bool qxReadPresetFile (const std::string& path, QXPresetFileContents& contents, std::string& error)
{
	std::ifstream in (std::filesystem::u8path (path), std::ios::binary);
	if (!in)
	{
		error = "cannot be opened";
		return false;
	}
	const std::vector<char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
	return qxReadPresetBytes (bytes, contents, error);
}

bool qxWritePresetFile (const std::string& path, const std::string& name, const PlugSettings& settings,
                        std::string& error)
{
	const std::vector<char> bytes = qxPresetFileBytes (name, settings);
	if (bytes.empty ())
	{
		error = "the preset could not be made";
		return false;
	}
	std::ofstream out (std::filesystem::u8path (path), std::ios::binary | std::ios::trunc);
	out.write (bytes.data (), static_cast<std::streamsize> (bytes.size ()));
	out.close ();
	if (!out)
	{
		error = "cannot write " + path;
		return false;
	}
	return true;
}

} // namespace Vst
} // namespace Steinberg
