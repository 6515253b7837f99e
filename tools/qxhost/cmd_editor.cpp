// qxhost editor: opens the plug-in's editor in a top-level window, embedded the way a host embeds
// it (an X11 window with the host's run loop in its IPlugFrame on Linux, a Win32 window on the
// thread's message loop on Windows), and serves the loop until the window is closed. For scripts
// and tests it can instead click with real input events (XTEST, SendInput), save a screenshot and
// print parameter values, and then exit. With --play it loops a WAV file through the processor in
// real time on an audio thread of its own while the editor is open, the editor's edits reaching
// the processor as a host passes them.
#include "arguments.h"
#include "bundlelocation.h"
#include "commands.h"
#include "edithandler.h"
#include "editorsession.h"
#include "fakeinput.h"
#include "graphicscaches.h"
#include "loopplayer.h"
#include "parameterhandover.h"
#include "plugininstance.h"
#include "pollloop.h"
#include "qxnumbers.h"
#include "settings.h"
#include "valueboxes.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

namespace QXHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Frames per block of a played file: a common host buffer.
constexpr int kPlayBlockFrames = 512;

struct Click
{
	int x, y;
};

// --type: a text typed into a value box, then Enter.
struct Typing
{
	ParamID id;
	std::string text;
};

#if defined(_WIN32)
constexpr uint16_t kEnterKey = 0x0d; // VK_RETURN
#else
constexpr uint32_t kEnterKey = 0xff0d; // the Return keysym
#endif

struct EditorCommandOptions
{
	QXHost::EditorOptions window;
	std::vector<Click> clicks;
	std::vector<Typing> typed;
	std::string screenshot;
	std::vector<ParamID> printed;
	bool printEdits {false};
	std::string played; // WAV file looped through the processor, or ""
	int afterMs {-1};   // how long the editor runs before the actions above; -1: no wait
};

// The host's side of the edits made in the editor: printed when asked, and handed to the audio
// thread while a file plays.
class EditPrinter : public QXHost::EditHandler
{
public:
	EditPrinter (bool enabled, ParameterHandOver* audio) : print (enabled), handOver (audio) {}

	tresult PLUGIN_API beginEdit (ParamID id) override { return say ("begin", id); }
	tresult PLUGIN_API performEdit (ParamID id, ParamValue value) override
	{
		if (handOver)
			handOver->put (id, value);
		return say ("perform", id, value);
	}
	tresult PLUGIN_API endEdit (ParamID id) override { return say ("end", id); }

private:
	tresult say (const char* what, ParamID id, ParamValue value = -1.)
	{
		if (print)
		{
			std::printf ("edit %s %u", what, id);
			if (value >= 0.)
				std::printf (" %s", QXNumbers::fixed (value, 6).c_str ());
			std::printf ("\n");
		}
		return kResultOk;
	}
	bool print;
	ParameterHandOver* handOver;
};

bool parseInteger (const std::string& text, long long& value)
{
	return QXNumbers::readWhole (text, value);
}

// A time as "2", "2s", "1.5s" or "500ms" in milliseconds, up to a day; -1 when it is none.
int parseDuration (const std::string& text)
{
	double value = 0.;
	size_t used = 0;
	if (!QXNumbers::readLeading (text, value, used))
		return -1;
	const std::string unit = text.substr (used);
	const double scale = unit == "ms" ? 1. : (unit.empty () || unit == "s") ? 1000. : -1.;
	const double ms = value * scale;
	if (scale < 0. || !(ms >= 0. && ms <= 86400000.))
		return -1;
	return static_cast<int> (std::lround (ms));
}

std::string decibels (float peak)
{
	return peak > 0.f ? QXNumbers::fixed (20. * std::log10 (static_cast<double> (peak)), 2) : "-inf";
}

bool parseOptions (const Arguments& args, EditorCommandOptions& options, std::string& error)
{
	if (!args.error ().empty ())
	{
		error = args.error ();
		return false;
	}
	if (!args.positional ().empty ())
	{
		error = "unexpected argument '" + args.positional ().front () + "'";
		return false;
	}
	if (auto scale = args.value ("scale"))
	{
		size_t used = 0;
		if (!QXNumbers::readLeading (*scale, options.window.scale, used) || used != scale->size () ||
		    !(options.window.scale >= 0.25 && options.window.scale <= 4.))
		{
			error = "--scale must be a number from 0.25 to 4, not '" + *scale + "'";
			return false;
		}
	}
	if (auto zoom = args.value ("zoom"))
	{
		size_t used = 0;
		if (!QXNumbers::readLeading (*zoom, options.window.zoomPercent, used) || used != zoom->size () ||
		    !(options.window.zoomPercent >= 50. && options.window.zoomPercent <= 200.))
		{
			error = "--zoom must be a percentage from 50 to 200, not '" + *zoom + "'";
			return false;
		}
	}
	for (const std::string& click : args.all ("click"))
	{
		const auto comma = click.find (',');
		long long x = 0, y = 0;
		if (comma == std::string::npos || !parseInteger (click.substr (0, comma), x) ||
		    !parseInteger (click.substr (comma + 1), y) || x < 0 || y < 0 || x > INT_MAX || y > INT_MAX)
		{
			error = "--click takes a point X,Y in the window, not '" + click + "'";
			return false;
		}
		options.clicks.push_back ({static_cast<int> (x), static_cast<int> (y)});
	}
	for (const std::string& typing : args.all ("type"))
	{
		const auto equals = typing.find ('=');
		const std::string box = typing.substr (0, equals);
		long long band = 0;
		const bool level = box == "level";
		const bool text =
		    equals != std::string::npos && std::all_of (typing.begin () + static_cast<std::ptrdiff_t> (equals) + 1,
		                                                typing.end (), [] (char c) { return c >= 0x20 && c <= 0x7e; });
		if (!text || (!level && (!parseInteger (box, band) || band < 1 || band > 31)))
		{
			error = "--type takes N=TEXT with a band number N from 1 (20 Hz) to 31 (20 kHz) or 'level', and "
			        "printable ASCII text, not '" +
			        typing + "'";
			return false;
		}
		options.typed.push_back ({level ? 0u : static_cast<ParamID> (band), typing.substr (equals + 1)});
	}
	for (const std::string& id : args.all ("print-param"))
	{
		long long value = 0;
		if (!parseInteger (id, value) || value < 0 || value > 0xFFFFFFFFLL)
		{
			error = "--print-param takes a parameter ID, not '" + id + "'";
			return false;
		}
		options.printed.push_back (static_cast<ParamID> (value));
	}
	if (auto after = args.value ("after"))
	{
		options.afterMs = parseDuration (*after);
		if (options.afterMs < 0)
		{
			error = "--after takes a time such as 2s or 500ms, not '" + *after + "'";
			return false;
		}
	}
	options.played = args.value ("play").value_or ("");
	// While sound plays the editor's displays may keep the loop busy: the first paint and each
	// click are given a second to settle, not until the loop is quiet.
	if (!options.played.empty ())
		options.window.quietLimitMs = 1000;
	options.screenshot = args.value ("screenshot").value_or ("");
	options.printEdits = args.has ("print-edits");
#if !defined(_WIN32)
	if (args.has ("xembed"))
		options.window.embedding = QXHost::Embedding::XEmbed;
#endif
	options.window.title = "qx Morvane";
	return true;
}

// What the editor does once it is on screen; false with the reason when something fails.
bool drive (QXHost::EditorSession& session, const EditorCommandOptions& options, const PluginInstance& plugin,
            IPlugView& view, const std::string& bundlePath, std::string& error)
{
	if (!options.clicks.empty () || !options.typed.empty ())
	{
#if defined(_WIN32)
		QXHost::FakeInput input;
#else
		QXHost::FakeInput input (session.window ().connection ());
#endif
		if (!input.ready ())
		{
			error = "cannot click: " + input.error ();
			return false;
		}
		for (const Click& click : options.clicks)
		{
			input.click (session.window ().id (), click.x, click.y);
			session.serveUntilQuiet ();
		}
		// Each text: a click on the value box (where the description puts it, at the editor's
		// scale), a key for each character, then Enter; a refused text's field closes at the next
		// click.
		for (const Typing& typing : options.typed)
		{
			QXHost::ValueBox box;
			if (!QXHost::findValueBox (bundlePath, static_cast<int32_t> (typing.id), box, error))
				return false;
			ViewRect size;
			view.getSize (&size);
			const double scale = box.templateWidth > 0. ? size.getWidth () / box.templateWidth : 1.;
			input.click (session.window ().id (), static_cast<int> (std::lround (box.centreX * scale)),
			             static_cast<int> (std::lround (box.centreY * scale)));
			session.serveUntilQuiet ();
			for (char c : typing.text)
			{
				if (!input.typeCharacter (static_cast<unsigned char> (c)))
				{
					error = std::string ("the keyboard has no key for '") + c + "'";
					return false;
				}
				session.serveUntilQuiet ();
			}
			input.key (kEnterKey);
			session.serveUntilQuiet ();
			if (!input.ready ())
			{
				error = "cannot type: " + input.error ();
				return false;
			}
		}
	}
	// The clicks come at once; what the editor then shows is taken after the time asked for.
	if (options.afterMs > 0)
		session.serveFor (options.afterMs);
	if (!options.screenshot.empty ())
	{
		if (!session.window ().savePNG (options.screenshot, &error))
			return false;
		std::cout << "screenshot " << options.screenshot << "\n";
	}
	for (ParamID id : options.printed)
	{
		const ParamValue value = plugin.controller ()->getParamNormalized (id);
		std::printf ("param %u %s %s\n", id, QXNumbers::fixed (value, 6).c_str (),
		             plugin.displayText (id, value).c_str ());
	}
	return true;
}

int runEditor (const std::vector<std::string>& argv)
{
	Arguments args (
	    argv,
	    {"bundle", "band", "level", "scale", "zoom", "click", "type", "screenshot", "print-param", "play", "after"}, {
		    "bypass", "print-edits",
#if !defined(_WIN32)
		        "xembed"
#endif
	    });
	EditorCommandOptions options;
	std::string error;
	if (!parseOptions (args, options, error))
	{
		std::cerr << "qxhost editor: " << error << "\nusage: qxhost editor " << editorCommand.usage << "\n";
		return kExitUsage;
	}

	WavSound sound;
	if (!options.played.empty () && !readWav (options.played, sound, error))
	{
		std::cerr << "qxhost editor: " << error << "\n";
		return kExitFile;
	}

	auto module = loadBundle (args.value ("bundle"));
	if (!module)
		return kExitBundle;
	auto plugin = PluginInstance::create (module, error);
	if (!plugin)
	{
		std::cerr << "qxhost editor: " << error << "\n";
		return kExitFailure;
	}
	std::vector<ParameterSetting> settings;
	if (!readSettings (args, *plugin, settings, error))
	{
		std::cerr << "qxhost editor: " << error << "\n";
		return kExitUsage;
	}
	// As a host's automation would: the editor shows these values when it opens.
	for (const ParameterSetting& setting : settings)
		plugin->controller ()->setParamNormalized (setting.id, setting.normalised);

	// While a file plays, the settings and every edit reach the processor through the audio
	// thread's parameter queues.
	std::unique_ptr<ParameterHandOver> handOver;
	std::unique_ptr<LoopPlayer> player;
	if (!options.played.empty ())
	{
		std::vector<ParamID> ids;
		for (const ParameterDescription& parameter : plugin->parameters ())
			ids.push_back (parameter.id);
		handOver = std::make_unique<ParameterHandOver> (ids);
		for (const ParameterSetting& setting : settings)
			handOver->put (setting.id, setting.normalised);
		player = std::make_unique<LoopPlayer> (*plugin, sound, *handOver, kPlayBlockFrames);
		if (!player->start (error))
		{
			std::cerr << "qxhost editor: " << error << "\n";
			return kExitFailure;
		}
		std::cout << "playing " << options.played << ": " << sound.sampleRate << " Hz, "
		          << (sound.fileChannels == 1 ? "mono" : "stereo") << ", " << sound.frames () << " frames, in a loop"
		          << std::endl;
	}

	EditPrinter edits (options.printEdits, handOver.get ());
	plugin->controller ()->setComponentHandler (&edits);
	int result = kExitOk;
	{
		auto view = owned (plugin->controller ()->createView (ViewType::kEditor));
		QXHost::PollLoop loop;
		std::unique_ptr<QXHost::EditorSession> session;
		if (!view)
			error = "the plug-in has no editor";
		else
			session = QXHost::EditorSession::open (view, loop, options.window, &error);
		if (session && !session->waitForFirstPaint ())
			error = "the editor's window never appeared";
#if !defined(_WIN32)
		else if (session && session->window ().embedder () && !session->window ().embedder ()->client ())
			error = "the editor's window could not be embedded: " + session->window ().embedder ()->error ();
#endif
		else if (session)
		{
			const bool automatic = !options.clicks.empty () || !options.typed.empty () ||
			                       !options.screenshot.empty () || !options.printed.empty () || options.afterMs >= 0;
			const auto bundle = args.value ("bundle");
			if (automatic)
				drive (*session, options, *plugin, *view, bundle ? *bundle : QXHost::defaultBundlePath (), error);
			else
				session->serveUntilClosed ();
		}
		if (!error.empty ())
		{
			std::cerr << "qxhost editor: " << error << "\n";
			result = kExitFailure;
		}
	}
	// The editor is closed: the audio thread ends, then the processor is deactivated.
	if (player)
	{
		player->stop ();
		const LoopPlayer::Report& played = player->report ();
		std::cout << "played " << played.blocks << " blocks of " << kPlayBlockFrames << " frames ("
		          << QXNumbers::fixed (static_cast<double> (played.frames) / sound.sampleRate, 2) << " s), "
		          << played.failedBlocks << " failed, " << played.lateBlocks
		          << " late; output peak over the last second " << decibels (played.peakLeft) << " dBFS left, "
		          << decibels (played.peakRight) << " dBFS right; audio thread CPU "
		          << QXNumbers::fixed (played.threadCpuSeconds, 3) << " s\n";
		if (played.failedBlocks > 0 && result == kExitOk)
			result = kExitFailure;
	}
	plugin->controller ()->setComponentHandler (nullptr);
	plugin.reset ();
	module.reset ();
	// The editor and its fonts are gone: a leak checker at exit sees only real leaks.
	QXHost::releaseGraphicsCaches ();
	return result;
}

} // namespace

#if defined(_WIN32)
const Command editorCommand {
    "editor",
    "[--band N=VALUE]... [--level VALUE] [--bypass] [--scale FACTOR] [--zoom PERCENT] [--bundle BUNDLE]\n"
    "         [--play FILE.wav] [--after TIME] [--click X,Y]... [--type N=TEXT]... [--screenshot FILE.png]\n"
    "         [--print-param ID]... [--print-edits]",
    "opens the editor in a window until it is closed (--zoom: at that percentage of its size, 50 to\n"
    "      200; --play: looping the file through the plug-in in real time meanwhile); with --click (real\n"
    "      pointer clicks at window points), --type (a real click on band N's value box, 1 to 31, or the\n"
    "      level's for N 'level', the text's keys and Enter), --screenshot or --print-param it does those\n"
    "      after the first paint (the screenshot and values --after the time given: 2s, 500ms) and exits",
    runEditor};
#else
const Command editorCommand {
    "editor",
    "[--band N=VALUE]... [--level VALUE] [--bypass] [--scale FACTOR] [--zoom PERCENT] [--xembed]\n"
    "         [--bundle BUNDLE] [--play FILE.wav] [--after TIME] [--click X,Y]... [--type N=TEXT]...\n"
    "         [--screenshot FILE.png] [--print-param ID]... [--print-edits]",
    "opens the editor in an X11 window until it is closed (--zoom: at that percentage of its size, 50\n"
    "      to 200; --xembed: embedded with the XEmbed protocol, as GTK and Qt hosts do; --play: looping\n"
    "      the file through the plug-in in real time meanwhile); with --click (real pointer clicks at\n"
    "      window points), --type (a real click on band N's value box, 1 to 31, or the level's for N\n"
    "      'level', the text's keys and Enter), --screenshot or --print-param it does those after the\n"
    "      first paint (the screenshot and values --after the time given: 2s, 500ms) and exits",
    runEditor};
#endif

} // namespace QXHost
