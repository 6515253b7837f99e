// The 268-byte state stream against byte images built here field by field.
#include "source/plugstate.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace Steinberg;
using Steinberg::Vst::PlugSettings;

// Little-endian byte image of a state, written without the code under test.
struct Image
{
	std::vector<uint8_t> bytes;

	template <typename T>
	Image& put (T value)
	{
		uint8_t raw[sizeof (T)];
		std::memcpy (raw, &value, sizeof (T));
		// The tests run on little-endian machines; reverse here if that ever changes.
		static_assert (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian host expected");
		bytes.insert (bytes.end (), raw, raw + sizeof (T));
		return *this;
	}

	static Image of (int64_t leading, double level, double band, int32_t bypass)
	{
		Image image;
		image.put (leading).put (level);
		for (int i = 0; i < 31; ++i)
			image.put (band + i * 0.001);
		image.put (bypass);
		return image;
	}
};

IPtr<MemoryStream> streamOf (const std::vector<uint8_t>& bytes)
{
	auto stream = owned (new MemoryStream);
	int32 written = 0;
	if (!bytes.empty ())
		stream->write (const_cast<uint8_t*> (bytes.data ()), static_cast<int32> (bytes.size ()), &written);
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	return stream;
}

PlugSettings distinctive ()
{
	PlugSettings s;
	s.level = 0.123;
	for (int i = 0; i < 31; ++i)
		s.bands[i] = 0.9 - i * 0.01;
	s.bypass = true;
	return s;
}

bool same (const PlugSettings& a, const PlugSettings& b)
{
	return std::memcmp (&a.level, &b.level, 8) == 0 && std::memcmp (a.bands.data (), b.bands.data (), 8 * 31) == 0 &&
	       a.bypass == b.bypass;
}

TEST (StateStream, DefaultsWriteTheExpectedBytes)
{
	Image expected;
	expected.put<int64_t> (0).put (0.75);
	for (int i = 0; i < 31; ++i)
		expected.put (0.5);
	expected.put<int32_t> (0);
	ASSERT_EQ (expected.bytes.size (), 268u);

	auto stream = owned (new MemoryStream);
	ASSERT_EQ (Vst::writeState (PlugSettings (), stream), kResultOk);
	ASSERT_EQ (stream->getSize (), 268);
	EXPECT_EQ (0, std::memcmp (stream->getData (), expected.bytes.data (), 268));
}

TEST (StateStream, RoundTripKeepsEveryBit)
{
	PlugSettings written = distinctive ();
	written.bands[4] = -3.5; // out of range values are stored as they are
	written.level = 1e300;
	auto stream = owned (new MemoryStream);
	ASSERT_EQ (Vst::writeState (written, stream), kResultOk);
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	PlugSettings read;
	ASSERT_EQ (Vst::readState (read, stream), kResultOk);
	EXPECT_TRUE (same (read, written));
}

TEST (StateStream, ReadsFieldsAndIgnoresTheLeadingWord)
{
	struct
	{
		int64_t leading;
		int32_t bypass;
		bool on;
	} cases[] = {{0, 1, true}, {1, 2, true}, {-7, 0, false}, {0, -1, false}, {0, INT32_MIN, false}};
	for (const auto& c : cases)
	{
		PlugSettings read;
		ASSERT_EQ (Vst::readState (read, streamOf (Image::of (c.leading, 0.3, 0.2, c.bypass).bytes)), kResultOk);
		EXPECT_EQ (read.bypass, c.on) << c.bypass;
		EXPECT_EQ (read.level, 0.3);
		EXPECT_EQ (read.bands[0], 0.2);
		EXPECT_EQ (read.bands[30], 0.2 + 30 * 0.001);
	}
}

TEST (StateStream, ShortStreamsLeaveTheTargetUntouched)
{
	const std::vector<uint8_t> full = Image::of (0, 0.3, 0.2, 1).bytes;
	// Every field boundary, one byte inside each field, and one short of the end.
	std::vector<size_t> lengths {0, 4, 7, 8, 12, 15, 16, 267};
	for (size_t offset = 16; offset <= 264; offset += 8)
		lengths.push_back (offset);
	for (size_t length : lengths)
	{
		PlugSettings target = distinctive ();
		std::vector<uint8_t> cut (full.begin (), full.begin () + length);
		EXPECT_EQ (Vst::readState (target, streamOf (cut)), kResultFalse) << length;
		EXPECT_TRUE (same (target, distinctive ())) << length;
	}
	PlugSettings target = distinctive ();
	EXPECT_EQ (Vst::readState (target, nullptr), kResultFalse);
	EXPECT_TRUE (same (target, distinctive ()));
}

TEST (StateStream, ReadsOnly268BytesOfALongerStream)
{
	std::vector<uint8_t> bytes = Image::of (0, 0.3, 0.2, 0).bytes;
	bytes.resize (300, 0xAB);
	auto stream = streamOf (bytes);
	PlugSettings read;
	ASSERT_EQ (Vst::readState (read, stream), kResultOk);
	int64 position = 0;
	stream->tell (&position);
	EXPECT_EQ (position, 268);
}

// A stream that accepts only so many bytes.
class FullStream : public MemoryStream
{
public:
	explicit FullStream (int32 capacity) : room (capacity) {}
	tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) SMTG_OVERRIDE
	{
		const int32 n = std::min (numBytes, room);
		room -= n;
		return MemoryStream::write (buffer, n, numBytesWritten);
	}
	int32 room;
};

TEST (StateStream, FailedWritesReportFalse)
{
	for (int32 room : {0, 8, 100, 264, 267})
	{
		auto stream = owned (new FullStream (room));
		EXPECT_EQ (Vst::writeState (PlugSettings (), stream), kResultFalse) << room;
	}
	EXPECT_EQ (Vst::writeState (PlugSettings (), nullptr), kResultFalse);
}

} // namespace
