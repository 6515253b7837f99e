// The attributes of one element of a UI description (name -> value, in document order).
#pragma once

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

private:
	std::vector<std::pair<std::string, std::string>> list;
};

} // namespace VSTGUI
