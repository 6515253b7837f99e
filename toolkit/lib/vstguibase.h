// Basic types of the toolkit: reference counting, shared pointers, assertions.
//
// The toolkit is the project's own small library with VSTGUI 4's names: namespace VSTGUI, views and
// timers reference counted (remember/forget), SharedPointer, makeOwned.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace VSTGUI {

using CCoord = double;
using UTF8StringPtr = const char*;
using UTF8String = std::string;

//------------------------------------------------------------------------------------------------
// Assertions: vstgui_assert(condition, "text"). A failed assertion calls the installed handler
// (tests install one to observe it); without a handler it prints the text to stderr and aborts in
// debug builds (NDEBUG not defined) and is ignored in release builds.
using AssertionHandler = std::function<void (const char* file, int line, const char* text)>;
// Installs a handler (an empty function restores the default); returns the previous one.
AssertionHandler setAssertionHandler (AssertionHandler handler);
void doAssert (const char* file, int line, const char* text);

#define vstgui_assert(cond, text)                            \
	do                                                       \
	{                                                        \
		if (!(cond))                                         \
			::VSTGUI::doAssert (__FILE__, __LINE__, (text)); \
	} while (0)

//------------------------------------------------------------------------------------------------
// Reference counted object. A new object has one reference (the creator's). forget() drops one;
// the last one calls beforeDelete() (the object is still whole there) and then deletes it.
class CBaseObject
{
public:
	CBaseObject () = default;
	CBaseObject (const CBaseObject&) = delete;
	CBaseObject& operator= (const CBaseObject&) = delete;
	virtual ~CBaseObject () noexcept = default;

	void remember () { ++nbReference; }
	void forget ()
	{
		if (--nbReference == 0)
		{
			beforeDelete ();
			delete this;
		}
	}
	int32_t getNbReference () const { return nbReference; }

protected:
	virtual void beforeDelete () {}

private:
	int32_t nbReference {1};
};

//------------------------------------------------------------------------------------------------
// Holds one reference of a CBaseObject (or anything with remember/forget).
template <class T>
class SharedPointer
{
public:
	SharedPointer () noexcept = default;
	SharedPointer (std::nullptr_t) noexcept {}
	// remember = true takes an additional reference; false adopts the caller's reference.
	SharedPointer (T* object, bool rememberIt = true) noexcept : ptr (object)
	{
		if (ptr && rememberIt)
			ptr->remember ();
	}
	SharedPointer (const SharedPointer& other) noexcept : SharedPointer (other.ptr) {}
	template <class U>
	SharedPointer (const SharedPointer<U>& other) noexcept : SharedPointer (other.get ())
	{}
	SharedPointer (SharedPointer&& other) noexcept : ptr (other.ptr) { other.ptr = nullptr; }
	~SharedPointer () noexcept { reset (); }

	SharedPointer& operator= (const SharedPointer& other) noexcept
	{
		SharedPointer tmp (other);
		std::swap (ptr, tmp.ptr);
		return *this;
	}
	SharedPointer& operator= (SharedPointer&& other) noexcept
	{
		SharedPointer tmp (std::move (other));
		std::swap (ptr, tmp.ptr);
		return *this;
	}
	SharedPointer& operator= (T* object) noexcept
	{
		SharedPointer tmp (object);
		std::swap (ptr, tmp.ptr);
		return *this;
	}
	SharedPointer& operator= (std::nullptr_t) noexcept
	{
		reset ();
		return *this;
	}

	void reset () noexcept
	{
		if (ptr)
		{
			T* p = ptr;
			ptr = nullptr;
			p->forget ();
		}
	}

	T* get () const noexcept { return ptr; }
	T* operator->() const noexcept { return ptr; }
	T& operator* () const noexcept { return *ptr; }
	operator T* () const noexcept { return ptr; }
	explicit operator bool () const noexcept { return ptr != nullptr; }

private:
	T* ptr {nullptr};
};

// Creates an object and hands its first reference to the returned pointer.
template <class T, class... Args>
SharedPointer<T> makeOwned (Args&&... args)
{
	return SharedPointer<T> (new T (std::forward<Args> (args)...), false);
}

} // namespace VSTGUI
