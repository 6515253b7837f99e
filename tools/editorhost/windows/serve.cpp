#include "serve.h"
#include "serverounds.h"

#include <windows.h>

namespace QXHost {

int runMessagesOnce (int maxWaitMs)
{
	MsgWaitForMultipleObjectsEx (0, nullptr, static_cast<DWORD> (maxWaitMs > 0 ? maxWaitMs : 0), QS_ALLINPUT,
	                             MWMO_INPUTAVAILABLE);
	int dispatched = 0;
	MSG message;
	while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
	{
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
	return dispatched;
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
