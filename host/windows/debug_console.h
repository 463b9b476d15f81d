// A console of the program's own for a GUI program started under a debugger.
#pragma once

// Opens a new console and points the standard output and error streams at it. Silent when no
// console can be made.
void OpenDebugConsole();
