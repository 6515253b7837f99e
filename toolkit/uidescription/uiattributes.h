// The attributes of one element of a UI description (name -> value, in document order), and the
// one place where their texts are read as typed values and written back.
#pragma once

#include "../lib/ccolor.h"
#include "../lib/cgeometry.h"

#include <string>
#include <utility>
#include <vector>

namespace VSTGUI {

class UIAttributes
{
public:
	bool hasAttribute (const std::string& name) const { return getAttributeValue (name) != nullptr; }
	// Null when absent.
	const std::string* getAttributeValue (const std::string& name) const
	{
		for (auto& a : list)
			if (a.first == name)
				return &a.second;
		return nullptr;
	}
	void setAttribute (const std::string& name, const std::string& value)
	{
		for (auto& a : list)
			if (a.first == name)
			{
				a.second = value;
				return;
			}
		list.emplace_back (name, value);
	}
	void removeAttribute (const std::string& name)
	{
		for (auto it = list.begin (); it != list.end (); ++it)
			if (it->first == name)
			{
				list.erase (it);
				return;
			}
	}
	size_t size () const { return list.size (); }
	auto begin () const { return list.begin (); }
	auto end () const { return list.end (); }

	// Typed values. Each is false, and leaves the value as it was, when the attribute is absent or
	// its text cannot be read as that type.
	bool getBooleanAttribute (const std::string& name, bool& value) const;
	bool getDoubleAttribute (const std::string& name, double& value) const;
	bool getIntegerAttribute (const std::string& name, int32_t& value) const;
	bool getPointAttribute (const std::string& name, CPoint& value) const;
	bool getColorAttribute (const std::string& name, CColor& value) const;
	bool getDoubleArrayAttribute (const std::string& name, std::vector<double>& values) const;

	// The readings behind the getters:
	// "true" or "false";
	static bool stringToBoolean (const std::string& text, bool& value);
	// a finite number (blanks around it allowed);
	static bool stringToDouble (const std::string& text, double& value);
	// a decimal integer that fits 32 bits (blanks around it allowed);
	static bool stringToInteger (const std::string& text, int32_t& value);
	// two numbers "x, y";
	static bool stringToPoint (const std::string& text, CPoint& value);
	// "#RRGGBB" or "#RRGGBBAA";
	static bool stringToColor (const std::string& text, CColor& value);
	// one or more numbers separated by commas.
	static bool stringToDoubleArray (const std::string& text, std::vector<double>& values);

	// The texts that read back as the same values.
	static std::string booleanToString (bool value);
	static std::string doubleToString (double value);
	static std::string pointToString (const CPoint& value);

private:
	std::vector<std::pair<std::string, std::string>> list;
};

} // namespace VSTGUI
