// The typed attribute getters: what each type reads, and that anything else reads as absent.
#include "toolkit_test_support.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace {

// Each good text reads as its value; each bad text, and an absent attribute, gives false and leaves
// the value as it was.
template <class T>
void expectReadings (bool (UIAttributes::*get) (const std::string&, T&) const,
                     const std::vector<std::pair<std::string, T>>& good, const std::vector<std::string>& bad,
                     const T& untouched)
{
	for (const auto& g : good)
	{
		UIAttributes a;
		a.setAttribute ("x", g.first);
		T value = untouched;
		EXPECT_TRUE ((a.*get) ("x", value)) << "'" << g.first << "'";
		EXPECT_TRUE (value == g.second) << "'" << g.first << "'";
	}
	for (const auto& text : bad)
	{
		UIAttributes a;
		a.setAttribute ("x", text);
		T value = untouched;
		EXPECT_FALSE ((a.*get) ("x", value)) << "'" << text << "'";
		EXPECT_TRUE (value == untouched) << "'" << text << "'";
	}
	T value = untouched;
	EXPECT_FALSE ((UIAttributes ().*get) ("x", value));
	EXPECT_TRUE (value == untouched);
}

TEST (UIAttributes, TypedGettersReadTheirTypeAndNothingElse)
{
	expectReadings<bool> (&UIAttributes::getBooleanAttribute, {{"true", true}, {"false", false}},
	                      {"yes", "True", "1", " true", ""}, true);
	expectReadings<double> (&UIAttributes::getDoubleAttribute, {{"2.5", 2.5}, {" -3 ", -3.}, {"1e3", 1000.}},
	                        {"abc", "1x", "", " ", "inf", "nan", "1e999"}, 7.);
	expectReadings<int32_t> (&UIAttributes::getIntegerAttribute, {{"42", 42}, {" -7 ", -7}, {"2147483647", INT32_MAX}},
	                         {"1.5", "2147483648", "0x10", "", "one"}, 9);
	expectReadings<CPoint> (&UIAttributes::getPointAttribute,
	                        {{"1, 2", CPoint (1, 2)}, {" 3.5 ,-4 ", CPoint (3.5, -4)}},
	                        {"1", "1, 2, 3", "a, b", "1,", ", 2", ""}, CPoint (9, 9));
	expectReadings<CColor> (&UIAttributes::getColorAttribute,
	                        {{"#0a0B0c", CColor (10, 11, 12)}, {"#01020304", CColor (1, 2, 3, 4)}},
	                        {"#12345", "red", "0a0b0c", "#0a0b0g", ""}, kRedCColor);
	expectReadings<std::vector<double>> (&UIAttributes::getDoubleArrayAttribute,
	                                     {{"1, 2.5,3", {1., 2.5, 3.}}, {"-6", {-6.}}}, {"1,,2", "1, x", ""}, {9.});
}

TEST (UIAttributes, WrittenValuesReadBackAsTheSame)
{
	UIAttributes a;
	a.setAttribute ("point", UIAttributes::pointToString (CPoint (1.5, -20)));
	a.setAttribute ("number", UIAttributes::doubleToString (0.125));
	a.setAttribute ("flag", UIAttributes::booleanToString (false));
	CPoint p;
	double d = 0.;
	bool b = true;
	ASSERT_TRUE (a.getPointAttribute ("point", p) && a.getDoubleAttribute ("number", d) &&
	             a.getBooleanAttribute ("flag", b));
	EXPECT_EQ (p, CPoint (1.5, -20));
	EXPECT_EQ (d, 0.125);
	EXPECT_FALSE (b);
	EXPECT_EQ (*a.getAttributeValue ("point"), "1.5, -20");
}

} // namespace
