// The debug console that [Settings] DebugPrint=1 opens.
#pragma once

void OpenDebugConsole();
void CloseDebugConsole();
bool IsDebugConsoleOpen();
