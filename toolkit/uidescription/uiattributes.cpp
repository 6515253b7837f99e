#include "uiattributes.h"

#include "qxnumbers.h"

#include <cmath>
#include <cstdint>

namespace VSTGUI {
namespace {

template <class T, class Read>
bool readAttribute (const UIAttributes& attributes, const std::string& name, T& value, Read read)
{
	const std::string* text = attributes.getAttributeValue (name);
	return text && read (*text, value);
}

} // namespace

bool UIAttributes::getBooleanAttribute (const std::string& name, bool& value) const
{
	return readAttribute (*this, name, value, stringToBoolean);
}

bool UIAttributes::getDoubleAttribute (const std::string& name, double& value) const
{
	return readAttribute (*this, name, value, stringToDouble);
}

bool UIAttributes::getIntegerAttribute (const std::string& name, int32_t& value) const
{
	return readAttribute (*this, name, value, stringToInteger);
}

bool UIAttributes::getPointAttribute (const std::string& name, CPoint& value) const
{
	return readAttribute (*this, name, value, stringToPoint);
}

bool UIAttributes::getColorAttribute (const std::string& name, CColor& value) const
{
	return readAttribute (*this, name, value, stringToColor);
}

bool UIAttributes::getDoubleArrayAttribute (const std::string& name, std::vector<double>& values) const
{
	return readAttribute (*this, name, values, stringToDoubleArray);
}

bool UIAttributes::stringToBoolean (const std::string& text, bool& value)
{
	if (text != "true" && text != "false")
		return false;
	value = text == "true";
	return true;
}

bool UIAttributes::stringToDouble (const std::string& text, double& value)
{
	// A decimal point whatever the process's locale; blanks around the number are allowed.
	double v;
	if (!QXNumbers::readWhole (text, v) || !std::isfinite (v))
		return false;
	value = v;
	return true;
}

bool UIAttributes::stringToInteger (const std::string& text, int32_t& value)
{
	long long v;
	if (!QXNumbers::readWhole (text, v) || v < INT32_MIN || v > INT32_MAX)
		return false;
	value = static_cast<int32_t> (v);
	return true;
}

bool UIAttributes::stringToDoubleArray (const std::string& text, std::vector<double>& values)
{
	std::vector<double> read;
	size_t start = 0;
	for (;;)
	{
		size_t comma = text.find (',', start);
		double v;
		if (!stringToDouble (text.substr (start, comma == std::string::npos ? std::string::npos : comma - start), v))
			return false;
		read.push_back (v);
		if (comma == std::string::npos)
			break;
		start = comma + 1;
	}
	values = std::move (read);
	return true;
}

bool UIAttributes::stringToPoint (const std::string& text, CPoint& value)
{
	std::vector<double> v;
	if (!stringToDoubleArray (text, v) || v.size () != 2)
		return false;
	value = CPoint (v[0], v[1]);
	return true;
}

bool UIAttributes::stringToColor (const std::string& text, CColor& value)
{
	return parseColorString (text, value);
}

std::string UIAttributes::booleanToString (bool value)
{
	return value ? "true" : "false";
}

std::string UIAttributes::doubleToString (double value)
{
	return QXNumbers::general (value);
}

std::string UIAttributes::pointToString (const CPoint& value)
{
	return doubleToString (value.x) + ", " + doubleToString (value.y);
}

} // namespace VSTGUI
