#include "serve.h"
#include "serverounds.h"

#include <windows.h>

namespace QXHost {

int runMessagesOnce (int maxWaitMs)
{
	MsgWaitForMultipleObjectsEx (0, nullptr, static_cast<DWORD> (maxWaitMs > 0 ? maxWaitMs : 0), QS_ALLINPUT,
	                             MWMO_INPUTAVAILABLE);
	// Dispatching ends when the wait's time is up too: an editor that repaints continuously (while
	// sound plays) always has another message, and the round must still end.
	const ULONGLONG end = GetTickCount64 () + static_cast<ULONGLONG> (maxWaitMs > 10 ? maxWaitMs : 10);
	// What happened, for the quiet check: a timer's tick alone is no activity (the editor's idle
	// timer ticks for as long as it is open); what a tick does (a repaint, an edit) is.
	int dispatched = 0;
	int happened = 0;
	MSG message;
	while ((dispatched == 0 || GetTickCount64 () < end) && PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
	{
		if (message.message != WM_TIMER)
			++happened;
		if (message.message == WM_QUIT)
		{
			// Not ours to take: whoever runs the loop outside sees it.
			PostQuitMessage (static_cast<int> (message.wParam));
			break;
		}
		TranslateMessage (&message);
		DispatchMessageW (&message);
		++dispatched;
	}
	return happened;
}

bool serveUntil (const std::function<bool ()>& done)
{
	return ServeRounds::until (runMessagesOnce, done);
}

void serveUntilQuiet (int limitMs)
{
	ServeRounds::untilQuiet (runMessagesOnce, std::chrono::milliseconds (limitMs));
}

void serveFor (int milliseconds)
{
	const ULONGLONG end = GetTickCount64 () + static_cast<ULONGLONG> (milliseconds > 0 ? milliseconds : 0);
	for (ULONGLONG now = GetTickCount64 (); now < end; now = GetTickCount64 ())
		runMessagesOnce (static_cast<int> (end - now));
}

} // namespace QXHost
