// The debug console. The C run time's streams of a GUI program point nowhere until they are
// reopened on the new console; the engine keeps output streams of its own, which it re-binds on
// request.
#include "debug_console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

#include "quillora_engine.h"

void OpenDebugConsole()
{
    if (!AllocConsole()) return;
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout)) {
        _dup2(_fileno(stdout), 1);
    }
    if (freopen_s(&unused, "CONOUT$", "w", stderr)) {
        _dup2(_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio();
    QEngineSyncOutputStreams();
}
