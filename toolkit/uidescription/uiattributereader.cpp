#include "uiattributereader.h"

#include "uidescription.h"

namespace VSTGUI {
namespace {

bool inRange (double value, double min, double max)
{
	return value >= min && value <= max;
}

std::string rangeText (double min, double max)
{
	return "from " + UIAttributes::doubleToString (min) + " to " + UIAttributes::doubleToString (max);
}

} // namespace

template <class T, class Read>
bool UIAttributeReader::read (const std::string& name, T& value, Read readText, const std::string& expected) const
{
	const std::string* text = attributes.getAttributeValue (name);
	if (!text)
		return false;
	if (readText (*text, value))
		return true;
	reportBadValue (name, expected);
	return false;
}

bool UIAttributeReader::getString (const std::string& name, std::string& value) const
{
	const std::string* text = attributes.getAttributeValue (name);
	if (text)
		value = *text;
	return text != nullptr;
}

bool UIAttributeReader::getBoolean (const std::string& name, bool& value) const
{
	return read (name, value, UIAttributes::stringToBoolean, "expected true or false");
}

bool UIAttributeReader::getDouble (const std::string& name, double& value) const
{
	return read (name, value, UIAttributes::stringToDouble, "expected a number");
}

bool UIAttributeReader::getPositiveDouble (const std::string& name, double& value) const
{
	auto positive = [] (const std::string& text, double& v) {
		double d;
		if (!UIAttributes::stringToDouble (text, d) || !(d > 0.))
			return false;
		v = d;
		return true;
	};
	return read (name, value, positive, "expected a number above zero");
}

bool UIAttributeReader::getDoubleInRange (const std::string& name, double& value, double min, double max) const
{
	auto bounded = [min, max] (const std::string& text, double& v) {
		double d;
		if (!UIAttributes::stringToDouble (text, d) || !inRange (d, min, max))
			return false;
		v = d;
		return true;
	};
	return read (name, value, bounded, "expected a number " + rangeText (min, max));
}

bool UIAttributeReader::getInteger (const std::string& name, int32_t& value) const
{
	return read (name, value, UIAttributes::stringToInteger, "expected a whole number");
}

bool UIAttributeReader::getPoint (const std::string& name, CPoint& value) const
{
	return read (name, value, UIAttributes::stringToPoint, "expected two numbers 'x, y'");
}

bool UIAttributeReader::getPointInRange (const std::string& name, CPoint& value, double min, double max) const
{
	auto bounded = [min, max] (const std::string& text, CPoint& p) {
		CPoint q;
		if (!UIAttributes::stringToPoint (text, q) || !inRange (q.x, min, max) || !inRange (q.y, min, max))
			return false;
		p = q;
		return true;
	};
	return read (name, value, bounded, "expected two numbers 'x, y' " + rangeText (min, max));
}

bool UIAttributeReader::getDoubleArrayInRange (const std::string& name, std::vector<double>& values, size_t maxCount,
                                               double min, double max) const
{
	auto bounded = [maxCount, min, max] (const std::string& text, std::vector<double>& v) {
		std::vector<double> read;
		if (!UIAttributes::stringToDoubleArray (text, read) || read.size () > maxCount)
			return false;
		for (double d : read)
			if (!inRange (d, min, max))
				return false;
		v = std::move (read);
		return true;
	};
	return read (name, values, bounded,
	             "expected at most " + std::to_string (maxCount) + " numbers " + rangeText (min, max) +
	                 " separated by commas");
}

bool UIAttributeReader::getDoubleArray (const std::string& name, std::vector<double>& values) const
{
	return read (name, values, UIAttributes::stringToDoubleArray, "expected numbers separated by commas");
}

bool UIAttributeReader::getColor (const std::string& name, CColor& value) const
{
	auto color = [this] (const std::string& text, CColor& c) {
		return description.getColor (text.c_str (), c) || UIAttributes::stringToColor (text, c);
	};
	return read (name, value, color, "expected a colour name or '#RRGGBB[AA]'");
}

bool UIAttributeReader::getFont (const std::string& name, CFontRef& value) const
{
	auto font = [this] (const std::string& text, CFontRef& f) {
		f = description.resolveFont (text);
		return f != nullptr;
	};
	CFontRef found = nullptr;
	if (!read (name, found, font, "no font of that name"))
		return false;
	value = found;
	return true;
}

bool UIAttributeReader::getBitmap (const std::string& name, CBitmap*& value) const
{
	auto bitmap = [this] (const std::string& text, CBitmap*& b) {
		b = description.getBitmap (text.c_str ());
		return b != nullptr;
	};
	CBitmap* found = nullptr;
	if (!read (name, found, bitmap, "no bitmap of that name"))
		return false;
	value = found;
	return true;
}

bool UIAttributeReader::getListIndex (const std::string& name, const std::vector<std::string>& allowed,
                                      size_t& index) const
{
	std::string expected = "expected one of";
	for (size_t i = 0; i < allowed.size (); ++i)
		expected += (i ? ", '" : " '") + allowed[i] + "'";
	auto find = [&allowed] (const std::string& text, size_t& i) {
		for (size_t k = 0; k < allowed.size (); ++k)
			if (allowed[k] == text)
			{
				i = k;
				return true;
			}
		return false;
	};
	return read (name, index, find, expected);
}

void UIAttributeReader::reportBadValue (const std::string& name, const std::string& expected) const
{
	const std::string* text = attributes.getAttributeValue (name);
	report ("bad value '" + (text ? *text : std::string ()) + "' for attribute '" + name + "': " + expected);
}

void UIAttributeReader::report (const std::string& message) const
{
	description.reportWarning (line, message);
}

} // namespace VSTGUI
