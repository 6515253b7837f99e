// A platform window's client for the real-window tests: paints its area red and records every
// call, and uses the keys it is given unless told not to.
#pragma once

#include "platform/platformwindow.h"

#include <functional>
#include <vector>

namespace QXTest {

struct PaintedArea
{
	double x, y, width, height;
};

class RecordingWindowClient : public VSTGUI::Platform::IWindowClient
{
public:
	using PointerEvent = VSTGUI::Platform::PointerEvent;

	void platformPaint (VSTGUI::Platform::IGraphicsContext& context, double x, double y, double width,
	                    double height) override
	{
		context.fillRoundRect (VSTGUI::CRect (x, y, x + width, y + height), 0., VSTGUI::CColor (255, 0, 0));
		paints.push_back ({x, y, width, height});
	}
	void platformPointerDown (const PointerEvent& e) override { downs.push_back (e); }
	void platformPointerMoved (const PointerEvent& e) override { moves.push_back (e); }
	void platformPointerUp (const PointerEvent& e) override
	{
		ups.push_back (e);
		if (onUp)
			onUp ();
	}
	void platformPointerCancel () override { ++cancels; }
	void platformPointerWheel (const PointerEvent& e) override { wheels.push_back (e); }
	bool platformKeyDown (const VSTGUI::VstKeyCode& key) override
	{
		keyDowns.push_back (key);
		return usesKeys;
	}
	bool platformKeyUp (const VSTGUI::VstKeyCode& key) override
	{
		keyUps.push_back (key);
		return usesKeys;
	}

	std::vector<PaintedArea> paints;
	std::vector<PointerEvent> downs, moves, ups, wheels;
	std::vector<VSTGUI::VstKeyCode> keyDowns, keyUps;
	int cancels {0};
	bool usesKeys {true};
	// Called after a release is recorded (a client may close its window there).
	std::function<void ()> onUp;
};

} // namespace QXTest
