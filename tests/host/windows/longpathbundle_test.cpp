// The bundle loaded through a "\\?\" path, as a host does for a module whose path may exceed
// MAX_PATH: the library inside is found, and the editor finds its description and opens.
#include "editorsession.h"
#include "hostmodule.h"
#include "plugininstance.h"
#include "pollloop.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using namespace Steinberg;

std::string prefixedFullPath (const std::string& path)
{
	const int length = MultiByteToWideChar (CP_UTF8, 0, path.c_str (), -1, nullptr, 0);
	std::wstring given (static_cast<size_t> (length), L'\0');
	MultiByteToWideChar (CP_UTF8, 0, path.c_str (), -1, given.data (), length);
	std::wstring full (32768, L'\0');
	full.resize (GetFullPathNameW (given.c_str (), static_cast<DWORD> (full.size ()), full.data (), nullptr));
	const int size = WideCharToMultiByte (CP_UTF8, 0, full.c_str (), -1, nullptr, 0, nullptr, nullptr);
	std::string utf8 (static_cast<size_t> (size), '\0');
	WideCharToMultiByte (CP_UTF8, 0, full.c_str (), -1, utf8.data (), size, nullptr, nullptr);
	utf8.pop_back ();
	return "\\\\?\\" + utf8;
}

TEST (LongPathBundle, TheEditorOfABundleLoadedThroughAPrefixedPathOpens)
{
	const std::string bundle = prefixedFullPath (QX_TEST_BUNDLE);
	std::string error;
	auto module = QXHost::HostModule::load (bundle, error);
	ASSERT_TRUE (module) << error;
	EXPECT_EQ (module->libraryPath (), bundle + "\\Contents\\x86_64-win\\QX_Morvane.vst3");
	auto plugin = QXHost::PluginInstance::create (module, error);
	ASSERT_TRUE (plugin) << error;

	IPtr<IPlugView> view = owned (plugin->controller ()->createView (Vst::ViewType::kEditor));
	ASSERT_TRUE (view);
	QXHost::PollLoop loop;
	auto session = QXHost::EditorSession::open (view, loop, {}, &error);
	ASSERT_TRUE (session) << error;
	EXPECT_TRUE (session->waitForFirstPaint ());
	session.reset ();
	view = nullptr;
	plugin.reset ();
}

} // namespace
