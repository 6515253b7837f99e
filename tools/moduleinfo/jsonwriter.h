// A small JSON writer for documents whose structure the caller knows: objects and arrays opened and
// closed in order, keys kept in the order they are written, two spaces of indentation per level.
#pragma once

#include <string>

namespace QXHost {

class JsonWriter
{
public:
	void beginObject (const char* key = nullptr) { open (key, '{'); }
	void endObject () { close ('}'); }
	void beginArray (const char* key = nullptr) { open (key, '['); }
	void endArray () { close (']'); }

	// A member of the open object (key given) or an element of the open array (key null).
	void string (const char* key, const std::string& value);
	void boolean (const char* key, bool value);
	void integer (const char* key, long long value);
	// Always with a decimal point: 1.0, 2.0, 1.5.
	void number (const char* key, double value);

	// The document so far, ending in a newline once the outermost value is closed.
	const std::string& text () const { return out; }

	// A string as a JSON string literal: quotes, backslashes and control characters escaped, UTF-8
	// passed through, and each byte that is not part of a well-formed UTF-8 sequence as U+FFFD.
	static std::string quote (const std::string& value);

private:
	void open (const char* key, char bracket);
	void close (char bracket);
	void item (const char* key);

	std::string out;
	int depth {0};
	bool first {true}; // nothing written yet in the open object or array
};

} // namespace QXHost
