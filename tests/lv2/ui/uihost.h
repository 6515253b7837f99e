// A small LV2 UI host for the tests: loads the built UI module with dlopen, offers the features a
// host offers (ui:parent on a real X11 window, ui:resize, urid:map, options with the sample rate,
// ui:touch), records what the UI writes and calls its idle function as hosts do.
#pragma once

#include "hostwindow.h"

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QXTest {

struct PortWrite
{
	uint32_t port;
	uint32_t protocol;
	std::vector<uint8_t> bytes;

	float plain () const;
};

class UIHost
{
public:
	struct Options
	{
		bool parent {true};
		bool map {true};
		float sampleRate {48000.f}; // not offered when 0
		float scaleFactor {0.f};    // ui:scaleFactor, not offered when 0
	};

	// Loads the module of the bundle; check error () after.
	explicit UIHost (const std::string& bundlePath);
	~UIHost ();

	const std::string& error () const { return error_; }
	const LV2UI_Descriptor* descriptor () const { return descriptor_; }

	// Opens a host window and instantiates the UI in it; false with error () when it cannot.
	bool instantiate (const Options& options);
	// Instantiates with the features given only (no window of the host's).
	LV2UI_Handle instantiateWith (const char* pluginUri, const LV2_Feature* const* features);
	void cleanup ();

	LV2UI_Handle handle () const { return handle_; }
	uint32_t widget () const { return widget_; }
	QXHost::HostWindow* window () const { return window_.get (); }
	const std::vector<PortWrite>& writes () const { return writes_; }
	std::vector<PortWrite> controlWrites () const;
	const std::vector<std::pair<uint32_t, bool>>& touches () const { return touches_; }
	int resizedWidth () const { return width_; }
	int resizedHeight () const { return height_; }

	void portEvent (uint32_t port, float plain);
	void portEvent (uint32_t port, uint32_t size, uint32_t protocol, const void* buffer);
	// One idle round: the host window's events, then the UI's idle function.
	int idle ();
	// Idles until done or about 5 s have passed; the last answer of done.
	bool serveUntil (const std::function<bool ()>& done);
	// Idles for about the time given.
	void serveFor (int milliseconds);

	LV2_URID map (const char* uri);
	LV2_URID_Map* mapFeature () { return &map_; }

private:
	static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri);
	static void write (LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
	                   const void* buffer);
	static int resize (LV2UI_Feature_Handle handle, int width, int height);
	static void touch (LV2UI_Feature_Handle handle, uint32_t port, bool grabbed);

	std::string bundlePath_;
	std::string error_;
	void* library_ {nullptr};
	const LV2UI_Descriptor* descriptor_ {nullptr};
	std::unique_ptr<QXHost::HostWindow> window_;
	LV2UI_Handle handle_ {nullptr};
	uint32_t widget_ {0};
	std::map<std::string, LV2_URID> uris_;
	std::vector<PortWrite> writes_;
	std::vector<std::pair<uint32_t, bool>> touches_;
	int width_ {0};
	int height_ {0};
	float sampleRate_ {0.f};
	float scaleFactor_ {0.f};
	LV2_URID_Map map_ {this, mapUri};
	LV2UI_Resize resize_ {};
	LV2UI_Touch touch_ {};
	std::vector<LV2_Options_Option> options_;
	std::vector<LV2_Feature> features_;
	std::vector<const LV2_Feature*> featureList_;
};

} // namespace QXTest
