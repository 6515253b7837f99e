// Typed reading of one description element's attributes while the description is loaded or a view
// is built from it. A value that is present but cannot be used is reported to the description as a
// warning (with the element's line) and reads as absent, so that the caller keeps its default.
#pragma once

#include "../lib/cbitmap.h"
#include "../lib/cfont.h"
#include "uiattributes.h"

#include <string>
#include <vector>

namespace VSTGUI {

class UIDescription;

class UIAttributeReader
{
public:
	UIAttributeReader (const UIAttributes& elementAttributes, const UIDescription& owner, int elementLine)
	: attributes (elementAttributes), description (owner), line (elementLine)
	{}

	const UIAttributes& getAttributes () const { return attributes; }
	const UIDescription& getDescription () const { return description; }

	// Each is true with the value, false when the attribute is absent or its value cannot be used.
	bool getString (const std::string& name, std::string& value) const;
	bool getBoolean (const std::string& name, bool& value) const;
	bool getDouble (const std::string& name, double& value) const;
	bool getPositiveDouble (const std::string& name, double& value) const;
	// A number from min to max (both included); beyond them the value cannot be used.
	bool getDoubleInRange (const std::string& name, double& value, double min, double max) const;
	bool getInteger (const std::string& name, int32_t& value) const;
	bool getPoint (const std::string& name, CPoint& value) const;
	// Two numbers each from min to max.
	bool getPointInRange (const std::string& name, CPoint& value, double min, double max) const;
	bool getDoubleArray (const std::string& name, std::vector<double>& values) const;
	// One to maxCount numbers, each from min to max.
	bool getDoubleArrayInRange (const std::string& name, std::vector<double>& values, size_t maxCount, double min,
	                            double max) const;
	// A colour of the description by name, or "#RRGGBB[AA]".
	bool getColor (const std::string& name, CColor& value) const;
	// A font of the description by name, or a standard one ("~ NormalFont", "~ NormalFontSmall",
	// "~ NormalFontBig").
	bool getFont (const std::string& name, CFontRef& value) const;
	// A bitmap of the description by name.
	bool getBitmap (const std::string& name, CBitmap*& value) const;
	// The position of the value among the allowed strings (compared exactly).
	bool getListIndex (const std::string& name, const std::vector<std::string>& allowed, size_t& index) const;

	// Reports the attribute's value as one that cannot be used; the default stays.
	void reportBadValue (const std::string& name, const std::string& expected) const;
	// Reports anything else about this element.
	void report (const std::string& message) const;

private:
	template <class T, class Read>
	bool read (const std::string& name, T& value, Read readText, const std::string& expected) const;

	const UIAttributes& attributes;
	const UIDescription& description;
	const int line;
};

} // namespace VSTGUI
