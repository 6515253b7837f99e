// qx_lv2ttl <bundle folder> [--ui]: writes the LV2 bundle's manifest.ttl and qx_morvane.ttl from
// the parameter catalogue, so that the control ports' names, ranges and defaults are those of the
// VST 3 parameters. With --ui the manifest also names the UI (qx_morvane_ui.so, described in
// qx_morvane_ui.ttl).
#include "lv2/common/qxlv2editorsettings.h"
#include "lv2/common/qxlv2ports.h"
#include "lv2/common/qxlv2sound.h"
#include "numbers/qxnumbers.h"
#include "source/plugcatalogue.h"
#include "source/plugidentity.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>

namespace {

using namespace Steinberg::Vst;

constexpr const char* kPrefixes = "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
                                  "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                                  "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                                  "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                  "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
                                  "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
                                  "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                                  "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                  "@prefix rsz: <http://lv2plug.in/ns/ext/resize-port#> .\n"
                                  "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                                  "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
                                  "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                                  "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// A stream for Turtle text in the classic locale, so that no integer it writes takes a locale's
// grouping (the doubles go through QXNumbers).
std::ostringstream turtleStream ()
{
	std::ostringstream stream;
	stream.imbue (std::locale::classic ());
	return stream;
}

std::string iri (const char* uri)
{
	return std::string ("<") + uri + ">";
}

// A decimal literal with a point in every locale ("0.0", "-36.0", "12.0").
std::string decimal (double value)
{
	std::string text = QXNumbers::general (value, 17);
	if (text.find_first_of (".eE") == std::string::npos)
		text += ".0";
	return text;
}

// The port symbol of a band title: lower-case, '.' as '_' ("31.5Hz" -> "band_31_5hz").
std::string bandSymbol (const char* title)
{
	std::string symbol = "band_";
	for (const char* c = title; *c; ++c)
		symbol += *c == '.' ? '_' : static_cast<char> (std::tolower (static_cast<unsigned char> (*c)));
	return symbol;
}

std::string audioPort (uint32_t index, bool input, const char* name, const char* group, const char* channel)
{
	std::ostringstream port = turtleStream ();
	port << "[\n\t\ta lv2:AudioPort, " << (input ? "lv2:InputPort" : "lv2:OutputPort") << " ;\n"
	     << "\t\tlv2:index " << index << " ;\n\t\tlv2:symbol \"" << QXLV2::kPortSymbols[index] << "\" ;\n"
	     << "\t\tlv2:name \"" << name << "\" ;\n\t\tpg:group " << iri (group) << " ;\n"
	     << "\t\tlv2:designation pg:" << channel << " ;\n\t]";
	return port.str ();
}

std::string controlPort (ParamID id)
{
	const Catalogue::Entry& entry = *Catalogue::find (id);
	const uint32_t index = QXLV2::controlPort (id);
	std::ostringstream port = turtleStream ();
	port << "[\n\t\ta lv2:InputPort, lv2:ControlPort ;\n"
	     << "\t\tlv2:index " << index << " ;\n\t\tlv2:symbol \"" << QXLV2::kPortSymbols[index] << "\" ;\n";
	if (id == Catalogue::kBypassId)
	{
		// On = processing: the inverse of the bypass parameter.
		port << "\t\tlv2:name \"Enabled\" ;\n\t\tlv2:designation lv2:enabled ;\n"
		     << "\t\tlv2:portProperty lv2:toggled ;\n"
		     << "\t\tlv2:default 1 ;\n\t\tlv2:minimum 0 ;\n\t\tlv2:maximum 1 ;\n\t]";
		return port.str ();
	}
	port << "\t\tlv2:name \"" << entry.title << "\" ;\n"
	     << "\t\tlv2:default " << decimal (Catalogue::toPlain (id, entry.defaultNormalised)) << " ;\n"
	     << "\t\tlv2:minimum " << decimal (entry.plainMin) << " ;\n"
	     << "\t\tlv2:maximum " << decimal (entry.plainMax) << " ;\n";
	if (std::strcmp (entry.units, "dB") == 0)
		port << "\t\tunits:unit units:db ;\n";
	port << "\t]";
	return port.str ();
}

std::string atomPort (uint32_t index, bool input, const char* name, uint32_t minimumSize)
{
	std::ostringstream port = turtleStream ();
	port << "[\n\t\ta atom:AtomPort, " << (input ? "lv2:InputPort" : "lv2:OutputPort") << " ;\n"
	     << "\t\tatom:bufferType atom:Sequence ;\n"
	     << "\t\tlv2:index " << index << " ;\n\t\tlv2:symbol \"" << QXLV2::kPortSymbols[index] << "\" ;\n"
	     << "\t\tlv2:name \"" << name << "\" ;\n\t\tlv2:portProperty lv2:connectionOptional ;\n"
	     << "\t\trsz:minimumSize " << minimumSize << " ;\n\t]";
	return port.str ();
}

std::string pluginDescription ()
{
	using namespace QXLV2;
	std::ostringstream ttl = turtleStream ();
	ttl << kPrefixes;
	ttl << iri (kInGroupUri) << "\n\ta pg:StereoGroup, pg:InputGroup ;\n\tlv2:symbol \"in\" ;\n"
	    << "\trdfs:label \"Input\" .\n\n";
	ttl << iri (kOutGroupUri) << "\n\ta pg:StereoGroup, pg:OutputGroup ;\n\tlv2:symbol \"out\" ;\n"
	    << "\trdfs:label \"Output\" .\n\n";
	// The editor's settings, kept in the plug-in's state.
	ttl << iri (kEditorSettingsKeyUri) << "\n\ta rdf:Property ;\n\trdfs:label \"Editor settings\" ;\n"
	    << "\trdfs:range atom:Chunk .\n\n";
	ttl << iri (kPluginUri) << "\n\ta lv2:Plugin, lv2:EQPlugin, doap:Project ;\n"
	    << "\tdoap:name \"" << Identity::kProductName << "\" ;\n"
	    << "\tdoap:license <https://spdx.org/licenses/GPL-3.0-or-later> ;\n"
	    << "\tdoap:maintainer [\n\t\tfoaf:name \"" << Identity::kVendor << "\" ;\n"
	    << "\t\tfoaf:homepage <" << Identity::kVendorUrl << "> ;\n\t] ;\n"
	    << "\tlv2:minorVersion " << Identity::kVersionMinor << " ;\n"
	    << "\tlv2:microVersion " << Identity::kVersionRevision << " ;\n"
	    << "\tlv2:optionalFeature lv2:hardRTCapable, urid:map, opts:options ;\n"
	    << "\tlv2:extensionData state:interface ;\n"
	    << "\tpg:mainInput " << iri (kInGroupUri) << " ;\n\tpg:mainOutput " << iri (kOutGroupUri) << " ;\n"
	    << "\tlv2:port " << audioPort (kInL, true, "Input left", kInGroupUri, "left") << " , "
	    << audioPort (kInR, true, "Input right", kInGroupUri, "right") << " , "
	    << audioPort (kOutL, false, "Output left", kOutGroupUri, "left") << " , "
	    << audioPort (kOutR, false, "Output right", kOutGroupUri, "right");
	for (ParamID id = 0; id < kNumControls; ++id)
		ttl << " , " << controlPort (id);
	ttl << " , " << atomPort (kSoundRequest, true, "Sound request", kSoundRequestMinimumSize) << " , "
	    << atomPort (kSoundData, false, "Sound data", kSoundDataMinimumSize) << " .\n";
	return ttl.str ();
}

std::string manifest (bool withUi)
{
	using namespace QXLV2;
	std::ostringstream ttl = turtleStream ();
	ttl << "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
	    << "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
	    << "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n\n";
	ttl << iri (kPluginUri) << "\n\ta lv2:Plugin ;\n\tlv2:binary <qx_morvane.so> ;\n"
	    << "\trdfs:seeAlso <qx_morvane.ttl> .\n";
	if (withUi)
	{
		ttl << "\n" << iri (kPluginUri) << "\n\tui:ui " << iri (kUiUri) << " .\n\n";
		ttl << iri (kUiUri) << "\n\ta ui:X11UI ;\n\tui:binary <qx_morvane_ui.so> ;\n"
		    << "\trdfs:seeAlso <qx_morvane_ui.ttl> .\n";
	}
	return ttl.str ();
}

// The shared port header must name the ports as the catalogue does.
bool symbolsAgree ()
{
	bool agree = true;
	for (ParamID id = Catalogue::kFirstBandId; id <= Catalogue::kLastBandId; ++id)
	{
		const std::string expected = bandSymbol (Catalogue::find (id)->title);
		if (expected != QXLV2::kPortSymbols[QXLV2::controlPort (id)])
		{
			std::cerr << "qx_lv2ttl: port " << QXLV2::controlPort (id) << " is '"
			          << QXLV2::kPortSymbols[QXLV2::controlPort (id)] << "', the catalogue says '" << expected << "'\n";
			agree = false;
		}
	}
	return agree;
}

bool writeFile (const std::filesystem::path& path, const std::string& text)
{
	std::ofstream file (path, std::ios::binary | std::ios::trunc);
	file << text;
	file.close ();
	if (!file)
		std::cerr << "qx_lv2ttl: cannot write " << path.string () << "\n";
	return static_cast<bool> (file);
}

} // namespace

int main (int argc, char** argv)
{
	const bool withUi = argc == 3 && std::strcmp (argv[2], "--ui") == 0;
	if (argc != 2 && !withUi)
	{
		std::cerr << "usage: qx_lv2ttl <bundle folder> [--ui]\n";
		return 2;
	}
	if (!symbolsAgree ())
		return 1;
	const std::filesystem::path folder (argv[1]);
	std::error_code ignored;
	std::filesystem::create_directories (folder, ignored);
	return writeFile (folder / "manifest.ttl", manifest (withUi)) &&
	               writeFile (folder / "qx_morvane.ttl", pluginDescription ())
	           ? 0
	           : 1;
}
