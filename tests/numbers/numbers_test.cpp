// Numbers to text and back: as the C library does in the "C" locale, while the process has a
// locale that writes a decimal comma.
#include "qxnumbers.h"
#include "tests/support/commalocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

using QXNumbers::DecimalMark;

TEST (Numbers, WrittenWithAPointInACommaLocale)
{
	QXTest::CommaLocale comma;
	ASSERT_TRUE (comma.active ()) << comma.problem ();
	struct
	{
		double value;
		int decimals;
		const char* text;
	} fixedCases[] = {
	    {-1.5, 2, "-1.50"},
	    {0.75, 2, "0.75"},
	    {0., 2, "0.00"},
	    {-0.0048, 2, "-0.00"},
	    {12., 2, "12.00"},
	    {2.5, 0, "2"},
	    {3.5, 0, "4"},
	    {0.125, 2, "0.12"},
	    {1e21, 1, "1000000000000000000000.0"},
	    {0.1, 20, "0.10000000000000000555"},
	    {0.5, 6, "0.500000"},
	    {-36., -3, "-36"},
	    {1e-7, 4, "0.0000"},
	};
	for (const auto& c : fixedCases)
		EXPECT_EQ (QXNumbers::fixed (c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
	struct
	{
		double value;
		int digits;
		const char* text;
	} generalCases[] = {
	    {31.5, 6, "31.5"},
	    {8.5, 6, "8.5"},
	    {-6., 6, "-6"},
	    {0.125, 6, "0.125"},
	    {1e20, 6, "1e+20"},
	    {1.5e-5, 6, "1.5e-05"},
	    {123456789., 6, "1.23457e+08"},
	    {0.0001, 6, "0.0001"},
	    {2., 15, "2"},
	    {0.1, 17, "0.10000000000000001"},
	    {1234.5, 0, "1e+03"},
	    {-0., 6, "-0"},
	};
	for (const auto& c : generalCases)
		EXPECT_EQ (QXNumbers::general (c.value, c.digits), c.text) << c.value << " with " << c.digits;
}

TEST (Numbers, ReadWithThePointOrWhereAskedTheComma)
{
	QXTest::CommaLocale comma;
	ASSERT_TRUE (comma.active ()) << comma.problem ();
	struct
	{
		const char* text;
		DecimalMark mark;
		bool read;
		double value;
		size_t used;
	} cases[] = {
	    {"-1.50", DecimalMark::point, true, -1.5, 5},
	    {"0,75", DecimalMark::pointOrComma, true, 0.75, 4},
	    {"0.75", DecimalMark::pointOrComma, true, 0.75, 4},
	    {"0,75", DecimalMark::point, true, 0., 1}, // the comma ends the number
	    {"+3.5dB", DecimalMark::point, true, 3.5, 4},
	    {",5", DecimalMark::pointOrComma, true, 0.5, 2},
	    {"7.", DecimalMark::point, true, 7., 2},
	    {"2E-1x", DecimalMark::point, true, 0.2, 4},
	    {"4e+", DecimalMark::point, true, 4., 1},
	    {"1,5e2", DecimalMark::pointOrComma, true, 150., 5},
	    {"1.5,3", DecimalMark::pointOrComma, true, 1.5, 3},
	    {"0012", DecimalMark::point, true, 12., 4},
	    {" 1", DecimalMark::point, false, 0., 0},
	    {"", DecimalMark::point, false, 0., 0},
	    {"-", DecimalMark::point, false, 0., 0},
	    {",", DecimalMark::pointOrComma, false, 0., 0},
	    {"+-1", DecimalMark::point, false, 0., 0},
	    {"e5", DecimalMark::point, false, 0., 0},
	    {"inf", DecimalMark::point, false, 0., 0},
	    {"nan", DecimalMark::point, false, 0., 0},
	    {"0x10", DecimalMark::point, true, 0., 1},
	    {"1e999", DecimalMark::point, false, 0., 0},
	};
	for (const auto& c : cases)
	{
		double value = 99.;
		size_t used = 77;
		EXPECT_EQ (QXNumbers::readLeading (c.text, value, used, c.mark), c.read) << c.text;
		EXPECT_EQ (value, c.read ? c.value : 99.) << c.text;
		EXPECT_EQ (used, c.read ? c.used : 77u) << c.text;
	}

	// A whole text: blanks around it, nothing else.
	double value = 0.;
	EXPECT_TRUE (QXNumbers::readWhole (" \t8.5\r\n", value));
	EXPECT_EQ (value, 8.5);
	EXPECT_TRUE (QXNumbers::readWhole ("-0,25", value, DecimalMark::pointOrComma));
	EXPECT_EQ (value, -0.25);
	for (const char* bad : {"8,5", "8.5pt", "", "  ", "1 2"})
		EXPECT_FALSE (QXNumbers::readWhole (bad, value)) << bad;
	EXPECT_EQ (value, -0.25);

	long long whole = 0;
	EXPECT_TRUE (QXNumbers::readWhole (" +42 ", whole));
	EXPECT_EQ (whole, 42);
	EXPECT_TRUE (QXNumbers::readWhole ("-9223372036854775808", whole));
	EXPECT_EQ (whole, std::numeric_limits<long long>::min ());
	for (const char* bad : {"1.5", "0x10", "+-3", "+", "", "9223372036854775808", "12a"})
		EXPECT_FALSE (QXNumbers::readWhole (bad, whole)) << bad;
	EXPECT_EQ (whole, std::numeric_limits<long long>::min ());
}

// What is written with all the digits a double needs reads back as the same double.
TEST (Numbers, SeventeenDigitsReadBackExactly)
{
	QXTest::CommaLocale comma;
	ASSERT_TRUE (comma.active ()) << comma.problem ();
	std::mt19937_64 random (23);
	for (int i = 0; i < 10000; ++i)
	{
		double value;
		do
		{
			const uint64_t bits = random ();
			std::memcpy (&value, &bits, sizeof value);
		} while (!std::isfinite (value));
		const std::string text = QXNumbers::general (value, 17);
		double read = 0.;
		ASSERT_TRUE (QXNumbers::readWhole (text, read)) << text;
		ASSERT_EQ (std::memcmp (&read, &value, sizeof value), 0) << text;
	}
}

} // namespace
