// The Windows program: prepares the console and COM, describes the engine project (the folder
// "data" beside the program), opens the main window hidden and runs the message loop until the
// window is destroyed. All application logic lives in data\app.so, which the engine runs.
//
// Exit codes: 0 after the main window closed; 1 when the window, the engine or its view could not
// be made (nothing was shown then).
#include <windows.h>
#include <objbase.h>

#include "command_line.h"
#include "debug_console.h"
#include "engine_project.h"
#include "engine_window.h"

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    // From a command prompt the output goes to its console; from the desktop only a debugger
    // gets a console of the program's own.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
        OpenDebugConsole();
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project = MakeEngineProject(L"data");
    project.entrypointArguments = CollectCommandLineArgs();

    EngineWindow window(project);
    if (!window.Open(L"Quillora", InitialOrigin{10, 10}, InitialSize{1280, 720})) {
        return 1;
    }
    window.SetExitOnClose(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    return 0;
}
