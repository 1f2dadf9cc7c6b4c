// Asks a window for its UI Automation element, as a screen reader does when
// it starts: Qt switches its accessibility on at the first WM_GETOBJECT.
// Usage: uia-client TITLE [SECONDS]: waits that long (default 60) for a
// top-level window of that title; exits with 0 once the message was
// answered, 1 when no such window came, 2 on wrong usage.

#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2 || argc > 3)
        return 2;
    const long seconds = argc == 3 ? std::wcstol(argv[2], nullptr, 10) : 60;
    const LPARAM UiaRootObjectId = -25;
    for (long tries = 0; tries < seconds * 10; ++tries) {
        if (HWND window = FindWindowW(nullptr, argv[1])) {
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(window, WM_GETOBJECT, 0, UiaRootObjectId, SMTO_ABORTIFHUNG,
                                    10000, &result))
                return 0;
        }
        Sleep(100);
    }
    return 1;
}
