#include "hostsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace QXTest {

std::shared_ptr<QXHost::HostModule> loadBuiltBundle ()
{
	std::string error;
	auto module = QXHost::HostModule::load (QX_TEST_BUNDLE, error);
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

bool offersEditor (std::shared_ptr<QXHost::HostModule> module, Steinberg::ViewRect* size)
{
	std::string error;
	auto instance = QXHost::PluginInstance::create (std::move (module), error);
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

std::unique_ptr<QXHost::PluginInstance> makeInstance (std::shared_ptr<QXHost::HostModule> module, double sampleRate,
                                                      int maxBlock, Steinberg::int32 sampleSize)
{
	std::string error;
	auto instance = QXHost::PluginInstance::create (std::move (module), error);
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

double measureGainDb (QXHost::PluginInstance& plugin, double sampleRate, double hz,
                      Steinberg::Vst::IParameterChanges* first)
{
	constexpr double kAmplitude = 0.25;
	constexpr double kPi = 3.14159265358979323846;
	constexpr int kBlock = 4096;
	const int settle = static_cast<int> (0.6 * sampleRate);
	const int measured = static_cast<int> (0.2 * sampleRate);
	std::vector<double> in (kBlock), outLeft (kBlock), outRight (kBlock);
	double ss = 0., cc = 0., sc = 0., ys = 0., yc = 0.;
	const double step = 2. * kPi * hz / sampleRate;
	for (int done = 0; done < settle + measured;)
	{
		const int n = std::min (kBlock, settle + measured - done);
		for (int i = 0; i < n; ++i)
			in[static_cast<size_t> (i)] = kAmplitude * std::sin (step * (done + i));
		double* inputs[2] = {in.data (), in.data ()};
		double* outputs[2] = {outLeft.data (), outRight.data ()};
		plugin.process (inputs, outputs, n, first);
		first = nullptr;
		for (int i = std::max (0, settle - done); i < n; ++i)
		{
			const double s = std::sin (step * (done + i)), c = std::cos (step * (done + i));
			const double y = outLeft[static_cast<size_t> (i)];
			ss += s * s;
			cc += c * c;
			sc += s * c;
			ys += y * s;
			yc += y * c;
		}
		done += n;
	}
	const double det = ss * cc - sc * sc;
	const double a = (ys * cc - yc * sc) / det;
	const double b = (yc * ss - ys * sc) / det;
	return 20. * std::log10 (std::sqrt (a * a + b * b) / kAmplitude);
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

} // namespace QXTest
