// The Windows module's version record, read back from the built DLL the way Windows' file
// properties read it.
#include "tests/host/hostsupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::wstring wide (const std::string& text)
{
	return std::wstring (text.begin (), text.end ());
}

TEST (VersionRecord, NamesTheModuleItsVersionItsVendorAndItsArchitecture)
{
	const std::wstring file = wide (qxhost::HostModule::libraryInBundle (QX_TEST_BUNDLE));
	DWORD unused = 0;
	const DWORD size = ::GetFileVersionInfoSizeW (file.c_str (), &unused);
	ASSERT_GT (size, 0u) << "no version record";
	std::vector<char> record (size);
	ASSERT_TRUE (::GetFileVersionInfoW (file.c_str (), 0, size, record.data ()));

	VS_FIXEDFILEINFO* fixed = nullptr;
	UINT length = 0;
	ASSERT_TRUE (::VerQueryValueW (record.data (), L"\\", reinterpret_cast<void**> (&fixed), &length));
	ASSERT_EQ (length, sizeof (VS_FIXEDFILEINFO));
	EXPECT_EQ (fixed->dwSignature, 0xFEEF04BDu);
	EXPECT_EQ (fixed->dwFileVersionMS, (2u << 16) | 0u) << "2.0";
	EXPECT_EQ (fixed->dwFileVersionLS, (2u << 16) | 0u) << "2.0";
	EXPECT_EQ (fixed->dwProductVersionMS, fixed->dwFileVersionMS);
	EXPECT_EQ (fixed->dwProductVersionLS, fixed->dwFileVersionLS);
	EXPECT_EQ (fixed->dwFileType, static_cast<DWORD> (VFT_DLL));

	// The texts, in the language and code page that the record's translation names.
	WORD* translation = nullptr;
	ASSERT_TRUE (::VerQueryValueW (record.data (), L"\\VarFileInfo\\Translation",
	                               reinterpret_cast<void**> (&translation), &length));
	ASSERT_GE (length, 4u);
	wchar_t block[64];
	::swprintf (block, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
	const struct
	{
		const wchar_t* name;
		const wchar_t* value;
	} texts[] = {
	    {L"FileVersion", L"2.0.2"},
	    {L"ProductVersion", L"2.0.2"},
	    {L"OriginalFilename", L"QX_Morvane.vst3"},
	    {L"FileDescription", L"qx Morvane VST3 x86_64-win"},
	    {L"InternalName", L"qx Morvane VST3 x86_64-win"},
	    {L"ProductName", L"qx Morvane"},
	    {L"CompanyName", L"Tessaly"},
	};
	for (const auto& text : texts)
	{
		wchar_t* value = nullptr;
		const std::wstring path = block + std::wstring (text.name);
		ASSERT_TRUE (::VerQueryValueW (record.data (), path.c_str (), reinterpret_cast<void**> (&value), &length))
		    << std::string (path.begin (), path.end ());
		EXPECT_EQ (std::wstring (value), text.value) << std::string (path.begin (), path.end ());
	}
}

} // namespace
