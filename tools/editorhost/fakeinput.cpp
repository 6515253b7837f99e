#include "fakeinput.h"
#include "xcbreply.h"

#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace QXHost {
namespace {

constexpr uint32_t kKeysymShiftL = 0xffe1;
constexpr uint32_t kKeysymControlL = 0xffe3;
constexpr uint32_t kKeysymAltL = 0xffe9;

} // namespace

FakeInput::FakeInput (xcb_connection_t* c) : connection (c)
{
	if (!connection || xcb_connection_has_error (connection))
	{
		error_ = "no X connection";
		return;
	}
	root = xcb_setup_roots_iterator (xcb_get_setup (connection)).data->root;
	XcbPtr<xcb_test_get_version_reply_t> version (
	    xcb_test_get_version_reply (connection, xcb_test_get_version (connection, 2, 2), nullptr));
	if (!version)
	{
		error_ = "the X server has no XTEST extension";
		return;
	}
	ready_ = true;
}

void FakeInput::send (uint8_t type, uint8_t detail, int16_t rootX, int16_t rootY)
{
	xcb_test_fake_input (connection, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root : XCB_NONE, rootX,
	                     rootY, 0);
}

void FakeInput::moveTo (xcb_window_t window, int x, int y)
{
	XcbPtr<xcb_translate_coordinates_reply_t> onRoot (xcb_translate_coordinates_reply (
	    connection,
	    xcb_translate_coordinates (connection, window, root, static_cast<int16_t> (x), static_cast<int16_t> (y)),
	    nullptr));
	if (onRoot)
		send (XCB_MOTION_NOTIFY, 0, onRoot->dst_x, onRoot->dst_y);
}

void FakeInput::button (uint8_t number, bool press)
{
	send (press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, number);
}

uint8_t FakeInput::keycodeOf (uint32_t keysym) const
{
	const xcb_setup_t* setup = xcb_get_setup (connection);
	const uint8_t count = static_cast<uint8_t> (setup->max_keycode - setup->min_keycode + 1);
	XcbPtr<xcb_get_keyboard_mapping_reply_t> mapping (xcb_get_keyboard_mapping_reply (
	    connection, xcb_get_keyboard_mapping (connection, setup->min_keycode, count), nullptr));
	if (!mapping || mapping->keysyms_per_keycode == 0)
		return 0;
	const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms (mapping.get ());
	const int total = xcb_get_keyboard_mapping_keysyms_length (mapping.get ());
	for (int i = 0; i < total; ++i)
		if (keysyms[i] == keysym)
			return static_cast<uint8_t> (setup->min_keycode + i / mapping->keysyms_per_keycode);
	return 0;
}

bool FakeInput::typeCharacter (char32_t character)
{
	if (!((character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff)))
		return false; // Latin-1 keysyms are their code points
	const xcb_setup_t* setup = xcb_get_setup (connection);
	const uint8_t count = static_cast<uint8_t> (setup->max_keycode - setup->min_keycode + 1);
	XcbPtr<xcb_get_keyboard_mapping_reply_t> mapping (xcb_get_keyboard_mapping_reply (
	    connection, xcb_get_keyboard_mapping (connection, setup->min_keycode, count), nullptr));
	if (!mapping || mapping->keysyms_per_keycode == 0)
		return false;
	const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms (mapping.get ());
	const int per = mapping->keysyms_per_keycode;
	const int total = xcb_get_keyboard_mapping_keysyms_length (mapping.get ());
	// A key's first two keysyms are what it types without and with Shift.
	for (int column = 0; column < std::min (per, 2); ++column)
		for (int i = column; i < total; i += per)
			if (keysyms[i] == character)
			{
				const uint32_t held = column == 1 ? static_cast<uint32_t> (kFakeShift) : 0u;
				modifiers (held, true);
				send (XCB_KEY_PRESS, static_cast<uint8_t> (setup->min_keycode + i / per));
				send (XCB_KEY_RELEASE, static_cast<uint8_t> (setup->min_keycode + i / per));
				modifiers (held, false);
				sync ();
				return true;
			}
	return false;
}

void FakeInput::modifiers (uint32_t bits, bool press)
{
	const std::pair<uint32_t, uint32_t> keys[] = {
	    {kFakeShift, kKeysymShiftL}, {kFakeAlt, kKeysymAltL}, {kFakeControl, kKeysymControlL}};
	for (const auto& key : keys)
		if (bits & key.first)
			if (const uint8_t code = keycodeOf (key.second))
				send (press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code);
}

void FakeInput::key (uint32_t keysym, uint32_t modifierBits)
{
	const uint8_t code = keycodeOf (keysym);
	if (!code)
		return;
	modifiers (modifierBits, true);
	send (XCB_KEY_PRESS, code);
	send (XCB_KEY_RELEASE, code);
	modifiers (modifierBits, false);
	sync ();
}

void FakeInput::click (xcb_window_t window, int x, int y, uint8_t number, uint32_t modifierBits)
{
	moveTo (window, x, y);
	modifiers (modifierBits, true);
	button (number, true);
	button (number, false);
	modifiers (modifierBits, false);
	sync ();
}

void FakeInput::sync ()
{
	XcbPtr<xcb_get_input_focus_reply_t> reply (
	    xcb_get_input_focus_reply (connection, xcb_get_input_focus (connection), nullptr));
}

} // namespace QXHost
