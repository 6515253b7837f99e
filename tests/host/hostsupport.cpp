#include "hostsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace qxtest {

std::shared_ptr<qxhost::HostModule> loadBuiltBundle ()
{
	std::string error;
	auto module = qxhost::HostModule::load (QX_TEST_BUNDLE, error);
	if (!module)
		ADD_FAILURE () << error;
	return module;
}

std::string classIdHex (const Steinberg::TUID cid)
{
	const Steinberg::FUID id = Steinberg::FUID::fromTUID (cid);
	char text[33];
	std::snprintf (text, sizeof text, "%08X%08X%08X%08X", id.getLong1 (), id.getLong2 (), id.getLong3 (),
	               id.getLong4 ());
	return text;
}

bool offersEditor (std::shared_ptr<qxhost::HostModule> module, Steinberg::ViewRect* size)
{
	std::string error;
	auto instance = qxhost::PluginInstance::create (std::move (module), error);
	if (!instance)
	{
		ADD_FAILURE () << error;
		return false;
	}
	auto view = Steinberg::owned (instance->controller ()->createView (Steinberg::Vst::ViewType::kEditor));
	if (view && size)
		view->getSize (size);
	return view.get () != nullptr;
}

std::unique_ptr<qxhost::PluginInstance> makeInstance (std::shared_ptr<qxhost::HostModule> module,
                                                      double sampleRate, int maxBlock,
                                                      Steinberg::int32 sampleSize)
{
	std::string error;
	auto instance = qxhost::PluginInstance::create (std::move (module), error);
	if (!instance)
	{
		ADD_FAILURE () << error;
		return nullptr;
	}
	if (!instance->setup (sampleRate, maxBlock, sampleSize, error))
	{
		ADD_FAILURE () << error;
		return nullptr;
	}
	return instance;
}

std::vector<double> noise (size_t count, unsigned seed, double amplitude)
{
	std::mt19937 random (seed);
	std::uniform_real_distribution<double> value (-amplitude, amplitude);
	std::vector<double> samples (count);
	for (double& sample : samples)
		sample = value (random);
	return samples;
}

Steinberg::Vst::PlugSettings decodeState (const std::vector<char>& bytes)
{
	Steinberg::Vst::PlugSettings settings;
	EXPECT_EQ (bytes.size (), 268u);
	if (bytes.size () < 268)
		return settings;
	auto readDouble = [&] (size_t offset) {
		uint64_t bits = 0;
		for (int i = 7; i >= 0; --i)
			bits = bits << 8 | static_cast<uint8_t> (bytes[offset + static_cast<size_t> (i)]);
		double value;
		std::memcpy (&value, &bits, sizeof value);
		return value;
	};
	settings.level = readDouble (8);
	for (size_t i = 0; i < settings.bands.size (); ++i)
		settings.bands[i] = readDouble (16 + 8 * i);
	int32_t bypass = 0;
	for (int i = 3; i >= 0; --i)
		bypass = static_cast<int32_t> (static_cast<uint32_t> (bypass) << 8 |
		                               static_cast<uint8_t> (bytes[264 + static_cast<size_t> (i)]));
	settings.bypass = bypass > 0;
	return settings;
}

std::vector<char> encodeState (const Steinberg::Vst::PlugSettings& settings)
{
	std::vector<char> bytes;
	auto put = [&] (uint64_t bits, int size) {
		for (int i = 0; i < size; ++i)
			bytes.push_back (static_cast<char> (bits >> (8 * i)));
	};
	auto putDouble = [&] (double value) {
		uint64_t bits;
		std::memcpy (&bits, &value, sizeof bits);
		put (bits, 8);
	};
	put (0, 8);
	putDouble (settings.level);
	for (double band : settings.bands)
		putDouble (band);
	put (settings.bypass ? 1 : 0, 4);
	return bytes;
}

} // namespace qxtest
