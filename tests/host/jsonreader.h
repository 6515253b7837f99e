// A strict JSON reader for the tests: what a host's parser accepts, objects keeping their members
// in document order so that tests can check the order too.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace QXTest {

struct JsonValue
{
	enum class Type
	{
		Null,
		Boolean,
		Number,
		String,
		Array,
		Object
	};
	Type type {Type::Null};
	bool boolean {false};
	double number {0.};
	std::string string; // UTF-8
	std::vector<JsonValue> items;
	std::vector<std::pair<std::string, JsonValue>> members;

	// The member of that name; a null value when there is none.
	const JsonValue& operator[] (const std::string& key) const;
	std::vector<std::string> keys () const;
};

// Parses a whole document (one value, white space around it); false with the offset and reason in
// error on anything that is not JSON.
bool parseJson (const std::string& text, JsonValue& value, std::string& error);

} // namespace QXTest
