/* Reads the texts of the game's error dialog and then presses its button, as a player would:
 * read_dialog TITLE. Prints one line per control of the dialog titled TITLE. Exits 1 when no such
 * dialog exists. */
#include <windows.h>
#include <stdio.h>

#define TEXT_CHARS 4096

static BOOL CALLBACK printText(HWND control, LPARAM unused) {
    (void)unused;
    wchar_t text[TEXT_CHARS];
    if (GetWindowTextW(control, text, TEXT_CHARS) > 0) printf("%ls\n", text);
    return TRUE;
}

static BOOL CALLBACK pressButton(HWND control, LPARAM pressed) {
    wchar_t className[64];
    if (GetClassNameW(control, className, 64) && lstrcmpiW(className, L"Button") == 0) {
        SendMessageW(control, BM_CLICK, 0, 0);
        *(BOOL*)pressed = TRUE;
        return FALSE;
    }
    return TRUE;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: read_dialog TITLE\n");
        return 2;
    }
    wchar_t title[256];
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, title, 256);
    /* "#32770" is the window class of every dialog box. */
    HWND dialog = FindWindowW(L"#32770", title);
    if (!dialog) {
        fprintf(stderr, "no dialog titled %s\n", argv[1]);
        return 1;
    }
    EnumChildWindows(dialog, printText, 0);
    fflush(stdout);
    BOOL pressed = FALSE;
    EnumChildWindows(dialog, pressButton, (LPARAM)&pressed);
    if (!pressed) PostMessageW(dialog, WM_CLOSE, 0, 0);
    return 0;
}
