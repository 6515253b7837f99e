/*
 * Drives a loaded LV2 UI module for tests. The constructor resolves the module's first UI
 * descriptor. instantiate builds option and feature arrays whose handles point back at this
 * object, and the static callbacks cast that handle back to record writes, touches and resize
 * requests. idle handles the host window's events and then calls the UI's idle extension, which
 * serveUntil and serveFor repeat with 10 ms sleeps. The destructor runs cleanup before it drops
 * the window and closes the library.
 */
#include "uihost.h"

#include <lv2/atom/atom.h>
#include <lv2/parameters/parameters.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace QXTest {

float PortWrite::plain () const
{
	// Gives 0 unless exactly four bytes were written, so atom or other sized writes read as 0.
	float value = 0.f;
	if (bytes.size () == sizeof value)
		std::memcpy (&value, bytes.data (), sizeof value);
	return value;
}

UIHost::UIHost (const std::string& bundlePath) : bundlePath_ (bundlePath + "/")
{
	const std::string module = bundlePath_ + "qx_morvane_ui.so";
	// RTLD_NODELETE keeps the module mapped even after the destructor's dlclose.
	library_ = ::dlopen (module.c_str (), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
	if (!library_)
	{
		// Each failure here sets error_ and leaves descriptor_ null.
		error_ = "cannot load " + module + ": " + ::dlerror ();
		return;
	}
	using Entry = const LV2UI_Descriptor* (*)(uint32_t);
	auto entry = reinterpret_cast<Entry> (::dlsym (library_, "lv2ui_descriptor"));
	if (!entry)
	{
		error_ = "no lv2ui_descriptor in " + module;
		return;
	}
	descriptor_ = entry (0);
	if (!descriptor_)
		error_ = "lv2ui_descriptor (0) gave no UI";
}

UIHost::~UIHost ()
{
	cleanup ();
	window_.reset ();
	if (library_)
		::dlclose (library_);
}

LV2_URID UIHost::map (const char* uri)
{
	auto it = uris_.find (uri);
	if (it != uris_.end ())
		return it->second;
	// IDs grow with the table size, so the first URI gets 1 and the second gets 2, and 0 is never
	// handed out. A URI seen before returns its existing ID.
	const LV2_URID id = static_cast<LV2_URID> (uris_.size () + 1);
	uris_.emplace (uri, id);
	return id;
}

LV2_URID UIHost::mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
	return static_cast<UIHost*> (handle)->map (uri);
}

void UIHost::write (LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
{
	const auto* bytes = static_cast<const uint8_t*> (buffer);
	// Copies the bytes, because the UI's buffer is only valid during the call.
	static_cast<UIHost*> (controller)->writes_.push_back ({port, protocol, std::vector<uint8_t> (bytes, bytes + size)});
}

int UIHost::resize (LV2UI_Feature_Handle handle, int width, int height)
{
	auto* host = static_cast<UIHost*> (handle);
	host->width_ = width;
	host->height_ = height;
	// Returning 0 reports the resize as accepted.
	return 0;
}

void UIHost::touch (LV2UI_Feature_Handle handle, uint32_t port, bool grabbed)
{
	static_cast<UIHost*> (handle)->touches_.emplace_back (port, grabbed);
}

bool UIHost::instantiate (const Options& options)
{
	window_ = QXHost::HostWindow::open (1600, 900, "LV2 UI host", &error_);
	if (!window_)
		return false;

	map_ = {this, mapUri};
	resize_ = {this, resize};
	touch_ = {this, touch};
	sampleRate_ = options.sampleRate;
	options_.clear ();
	// The options point at the sampleRate_ and scaleFactor_ members, which must keep their values
	// while the UI lives. A value of 0 or below leaves that option out.
	if (options.sampleRate > 0.f)
		options_.push_back ({LV2_OPTIONS_INSTANCE, 0, map (LV2_PARAMETERS__sampleRate), sizeof (float),
		                     map (LV2_ATOM__Float), &sampleRate_});
	scaleFactor_ = options.scaleFactor;
	if (options.scaleFactor > 0.f)
		options_.push_back (
		    {LV2_OPTIONS_INSTANCE, 0, map (LV2_UI__scaleFactor), sizeof (float), map (LV2_ATOM__Float), &scaleFactor_});
	// A zeroed entry ends the options array.
	options_.push_back ({LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr});

	features_.clear ();
	if (options.parent)
		features_.push_back ({LV2_UI__parent, reinterpret_cast<void*> (static_cast<uintptr_t> (window_->id ()))});
	if (options.map)
		features_.push_back ({LV2_URID__map, &map_});
	features_.push_back ({LV2_UI__resize, &resize_});
	features_.push_back ({LV2_UI__touch, &touch_});
	// The UI gets a pointer into options_, so options_ must not grow while the instance exists.
	features_.push_back ({LV2_OPTIONS__options, options_.data ()});
	features_.push_back ({LV2_UI__idleInterface, nullptr});
	featureList_.clear ();
	// featureList_ points into features_, so features_ must not change after this point. The list
	// ends with null.
	for (const LV2_Feature& feature : features_)
		featureList_.push_back (&feature);
	featureList_.push_back (nullptr);

	handle_ = instantiateWith ("https://www.tessaly.com/plugins/qx-morvane", featureList_.data ());
	if (!handle_)
		error_ = "instantiate gave no UI";
	return handle_ != nullptr;
}

LV2UI_Handle UIHost::instantiateWith (const char* pluginUri, const LV2_Feature* const* features)
{
	LV2UI_Widget widget = nullptr;
	LV2UI_Handle handle =
	    descriptor_->instantiate (descriptor_, pluginUri, bundlePath_.c_str (), write, this, &widget, features);
	// The returned widget is read as a window ID and cut to 32 bits.
	widget_ = static_cast<uint32_t> (reinterpret_cast<uintptr_t> (widget));
	return handle;
}

void UIHost::cleanup ()
{
	if (!handle_)
		return;
	descriptor_->cleanup (handle_);
	handle_ = nullptr;
	if (window_)
		window_->handleEvents ();
}

std::vector<PortWrite> UIHost::controlWrites () const
{
	std::vector<PortWrite> controls;
	for (const PortWrite& write : writes_)
		if (write.protocol == 0)
			controls.push_back (write);
	return controls;
}

void UIHost::portEvent (uint32_t port, float plain)
{
	portEvent (port, sizeof plain, 0, &plain);
}

void UIHost::portEvent (uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
{
	descriptor_->port_event (handle_, port, size, protocol, buffer);
}

int UIHost::idle ()
{
	if (window_)
		window_->handleEvents ();
	const auto* idleInterface =
	    static_cast<const LV2UI_Idle_Interface*> (descriptor_->extension_data (LV2_UI__idleInterface));
	// Returns -1 when the UI offers no idle interface.
	return idleInterface ? idleInterface->idle (handle_) : -1;
}

bool UIHost::serveUntil (const std::function<bool ()>& done)
{
	// 500 rounds of 10 ms sleep come to about 5 s. done is checked once more after the loop, so a
	// late finish still counts.
	for (int round = 0; round < 500; ++round)
	{
		if (done ())
			return true;
		idle ();
		::usleep (10000);
	}
	return done ();
}

void UIHost::serveFor (int milliseconds)
{
	// With 0 or fewer milliseconds, no idle round runs.
	const auto end = std::chrono::steady_clock::now () + std::chrono::milliseconds (milliseconds);
	while (std::chrono::steady_clock::now () < end)
	{
		idle ();
		::usleep (10000);
	}
}

} // namespace QXTest
