// The entry point of every program built on the class library (linked with -municode -mwindows).
#include "classlib/CWinApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int cmdShow) {
    return AfxWinMain(instance, commandLine, cmdShow);
}
