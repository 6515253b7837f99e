// The module's life as Windows hosts lead it: InitDll and ExitDll are optional there, so hosts
// load and unload with or without them, some with FreeLibrary alone, and some call ExitDll while
// an editor is still open. The editor opens after any such sequence, its window class never
// outlives its windows (it would point into unloaded code), and the graphics objects go when the
// last editor closes or at ExitDll, never in DllMain under the loader lock.
#include "editorsession.h"
#include "paintedcapture.h"
#include "graphicshooks.h"
#include "hostmodule.h"
#include "plugininstance.h"
#include "serve.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QXTest;
using namespace Steinberg;

// The module's window class as its editor's window shows it.
struct WindowClass
{
	std::wstring name;
	HINSTANCE instance {nullptr};

	bool registered () const
	{
		WNDCLASSEXW info {};
		info.cbSize = sizeof (info);
		return GetClassInfoExW (instance, name.c_str (), &info) != 0;
	}
};

// The bundle loaded as a host loads it, with one plug-in and its editor in a host window.
class LoadedPlugin
{
public:
	explicit LoadedPlugin (bool callInitDll)
	{
		std::string error;
		module = QXHost::HostModule::load (QX_TEST_BUNDLE, error, callInitDll);
		EXPECT_TRUE (module) << error;
		if (module)
			plugin = QXHost::PluginInstance::create (module, error);
		EXPECT_TRUE (plugin) << error;
	}
	~LoadedPlugin () { unload (); }

	bool ready () const { return plugin != nullptr; }
	QXHost::HostModule& hostModule () const { return *module; }

	// Opens the editor and waits for its first paint; false (and a failure) when it does not open.
	bool openEditor ()
	{
		view = owned (plugin->controller ()->createView (Vst::ViewType::kEditor));
		EXPECT_TRUE (view);
		if (!view)
			return false;
		std::string error;
		session = QXHost::EditorSession::open (view, loop, {}, &error);
		EXPECT_TRUE (session) << error;
		return session && session->waitForFirstPaint ();
	}

	HWND editorWindow () const { return session ? session->window ().mappedChild () : nullptr; }

	WindowClass windowClass () const
	{
		WindowClass result;
		wchar_t name[256] {};
		if (HWND child = editorWindow ())
		{
			GetClassNameW (child, name, 256);
			result.instance = reinterpret_cast<HINSTANCE> (GetClassLongPtrW (child, GCLP_HMODULE));
		}
		result.name = name;
		return result;
	}

	QXHost::Capture capture () const
	{
		std::string error;
		auto image = session->window ().capture (&error);
		EXPECT_TRUE (image) << error;
		return image ? *image : QXHost::Capture ();
	}

	// The editor shows itself: no host background at the corners or the middle, many colours.
	void expectPainted () const
	{
		const QXHost::Capture image = capture ();
		ASSERT_GT (image.width, 10);
		expectPaintedEditor (image);
	}

	void closeEditor ()
	{
		session.reset ();
		view = nullptr;
		QXHost::serveUntilQuiet ();
	}

	// Releases the plug-in and unloads the module (with ExitDll unless told otherwise).
	void unload ()
	{
		closeEditor ();
		plugin.reset ();
		module.reset ();
	}

private:
	std::shared_ptr<QXHost::HostModule> module;
	std::unique_ptr<QXHost::PluginInstance> plugin;
	QXHost::PollLoop loop;
	IPtr<IPlugView> view;
	std::unique_ptr<QXHost::EditorSession> session;
};

enum class Exit
{
	never,        // FreeLibrary alone
	whileOpen,    // ExitDll while the editor is open, then the editor closes
	afterClosing, // the editor closes, then ExitDll
};

struct Sequence
{
	const char* name;
	bool callInitDll;
	Exit exit;
};

const Sequence kSequences[] = {
    {"InitDll, FreeLibrary alone", true, Exit::never},
    {"InitDll, ExitDll with the editor open", true, Exit::whileOpen},
    {"InitDll, ExitDll after closing", true, Exit::afterClosing},
    {"neither InitDll nor ExitDll", false, Exit::never},
};

// After the editor closed: ExitDll if the sequence calls it now, then the module is unloaded
// without it (it ran already, or never runs).
void unloadAfterClosing (LoadedPlugin& loaded, Exit exit)
{
	if (exit == Exit::afterClosing)
	{
		EXPECT_TRUE (loaded.hostModule ().exitModule ());
	}
	loaded.hostModule ().unloadWithoutExit ();
	loaded.unload ();
}

// Each sequence loads the module anew after the one before unloaded it (the loader maps it at the
// same address again), opens the editor and closes it its way.
TEST (ModuleLifetime, TheEditorOpensAfterAnySequenceOfLoadsUnloadsAndExits)
{
	for (int round = 0; round < 2; ++round)
		for (const Sequence& sequence : kSequences)
		{
			SCOPED_TRACE (testing::Message () << sequence.name << ", round " << round);
			LoadedPlugin loaded (sequence.callInitDll);
			ASSERT_TRUE (loaded.ready ());
			ASSERT_TRUE (loaded.openEditor ()) << "the editor does not open after the sequence before";
			loaded.expectPainted ();
			const WindowClass windowClass = loaded.windowClass ();
			ASSERT_FALSE (windowClass.name.empty ());
			EXPECT_TRUE (windowClass.registered ());

			if (sequence.exit == Exit::whileOpen)
			{
				EXPECT_TRUE (loaded.hostModule ().exitModule ());
				// The open editor goes on working: painted all again, with its graphics made anew.
				InvalidateRect (loaded.editorWindow (), nullptr, FALSE);
				QXHost::serveUntilQuiet ();
				loaded.expectPainted ();
				EXPECT_TRUE (windowClass.registered ()) << "its windows still use it";
			}
			loaded.closeEditor ();
			EXPECT_FALSE (windowClass.registered ()) << "the class outlives the editor's windows";
			unloadAfterClosing (loaded, sequence.exit);
			EXPECT_FALSE (windowClass.registered ()) << "a class points into the unloaded module";
		}
}

TEST (ModuleLifetime, NoGraphicsObjectIsReleasedUnderTheLoaderLock)
{
	GraphicsSamples samples;
	ASSERT_EQ (samples.missing (), kGraphicsKinds) << "cannot make a " << graphicsKindName (samples.missing ());
	ReleaseWatch watch (samples);
	ASSERT_TRUE (watch.installed ());

	// The watch sees a release inside the loader lock, as DllMain's would be.
	samples.textFormat->AddRef ();
	{
		LoaderLock lock;
		ASSERT_TRUE (lock.held);
		samples.textFormat->Release ();
	}
	ASSERT_EQ (watch.underLoaderLock (kTextFormat), 1);

	for (const Sequence& sequence : kSequences)
	{
		SCOPED_TRACE (sequence.name);
		watch.reset ();
		{
			LoadedPlugin loaded (sequence.callInitDll);
			ASSERT_TRUE (loaded.ready ());
			ASSERT_TRUE (loaded.openEditor ());
			if (sequence.exit == Exit::whileOpen)
			{
				EXPECT_TRUE (loaded.hostModule ().exitModule ());
				InvalidateRect (loaded.editorWindow (), nullptr, FALSE);
				QXHost::serveUntilQuiet ();
			}
			loaded.closeEditor ();
			// Gone with the last editor: the Direct2D factory, the windows' render target and the
			// fonts (the editor shows no bitmap, so it needs no WIC: that is only watched).
			for (int kind : {kD2DFactory, kWindowRenderTarget, kTextFormat})
				EXPECT_GT (watch.destroyed (kind), 0)
				    << graphicsKindName (kind) << " kept after the last editor closed";
			unloadAfterClosing (loaded, sequence.exit);
		}
		for (int kind = 0; kind < kGraphicsKinds; ++kind)
			EXPECT_EQ (watch.underLoaderLock (kind), 0) << graphicsKindName (kind) << " released in DllMain";
	}
}

} // namespace
