// Holds Wine's desktop open for a whole test run. Wine closes its desktop a second after the last
// program using it has gone, and a program that starts while it closes finds no display driver:
// Direct2D then gets no Direct3D device. A hidden window keeps this program a user of the desktop
// until it is ended. It writes the file named by its argument once the window exists.
#include <windows.h>

#include <cstdio>

int main (int argc, char** argv)
{
	HWND window = CreateWindowExW (0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
	if (!window)
	{
		std::fprintf (stderr, "qx_desktop_holder: cannot make a window (error %lu)\n", GetLastError ());
		return 1;
	}
	if (argc > 1)
	{
		FILE* ready = std::fopen (argv[1], "w");
		if (!ready)
		{
			std::fprintf (stderr, "qx_desktop_holder: cannot write %s\n", argv[1]);
			return 1;
		}
		std::fclose (ready);
	}
	MSG message;
	while (GetMessageW (&message, nullptr, 0, 0) > 0)
		DispatchMessageW (&message);
	return 0;
}
