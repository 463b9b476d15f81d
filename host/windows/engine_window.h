// The main window of the Windows program: a Win32Window whose client area the UI engine's view
// fills. It starts the engine on the application library once the window exists, registers the
// plug-ins, shows the window only when the engine has rendered its first frame, and offers every
// message to the engine before handling it itself.
#pragma once

#include "engine_project.h"
#include "quillora_engine.h"
#include "win32_window.h"

class EngineWindow : public Win32Window {
public:
    explicit EngineWindow(EngineProject project);
    ~EngineWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool HandleCreated() override;
    void HandleDestroyed() override;

private:
    void ReleaseController();

    EngineProject _project;
    QEngineViewControllerRef _controller = nullptr;
};
