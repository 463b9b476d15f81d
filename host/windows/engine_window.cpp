// EngineWindow: the engine's view controller lives from HandleCreated until the window is
// destroyed (or the object, whichever comes first); releasing it stops the view and the engine.
#include "engine_window.h"

#include <vector>

#include "command_line.h"
#include "plugin_registration.h"

EngineWindow::EngineWindow(EngineProject project)
    : _project(std::move(project))
{
}

EngineWindow::~EngineWindow()
{
    // Done here because the base destructor's Close reaches only Win32Window's empty
    // HandleDestroyed, not this class's.
    ReleaseController();
}

// A second call finds _controller null and does nothing, so the destructor, HandleDestroyed and
// HandleCreated can all call it.
void EngineWindow::ReleaseController()
{
    // Cleared first: destroying the view sends messages that must no longer reach the engine.
    if (QEngineViewControllerRef controller = _controller) {
        _controller = nullptr;
        QEngineViewControllerDestroy(controller);
    }
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The engine sees each message first; a message it handles returns the engine's result and
    // goes no further.
    if (_controller) {
        intptr_t result = 0;
        if (QEngineViewControllerHandleTopLevelWindowProc(_controller, window, message, wparam, lparam, &result)) {
            return result;
        }
    }
    // Font changes the engine did not consume reload its system fonts and then still reach the
    // base handler.
    if (message == WM_FONTCHANGE && _controller) {
        QEngineReloadSystemFonts(QEngineViewControllerGetEngine(_controller));
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

bool EngineWindow::HandleCreated()
{
    if (!Win32Window::HandleCreated()) return false;

    const RECT frame = InnerBounds();
    // QEngineProject holds only pointers, so these strings and argv must live until
    // QEngineViewControllerCreate returns; a path that fails to convert becomes an empty string.
    const std::string assets = WideToUtf8(_project.assetsPath.c_str());
    const std::string icuData = WideToUtf8(_project.icuDataPath.c_str());
    const std::string appLibrary = WideToUtf8(_project.appLibraryPath.c_str());
    std::vector<const char*> argv;
    for (const auto& argument : _project.entrypointArguments) argv.push_back(argument.c_str());
    const QEngineProject project{
        assets.c_str(),
        icuData.c_str(),
        appLibrary.c_str(),
        _project.entrypoint.c_str(),
        static_cast<int>(argv.size()),
        argv.data(),
    };
    // Drops a controller from an earlier call, so one window never holds two engines.
    ReleaseController();
    _controller = QEngineViewControllerCreate(frame.right - frame.left, frame.bottom - frame.top, &project);
    if (!_controller) return false;

    QEngineRef engine = QEngineViewControllerGetEngine(_controller);
    QEngineViewRef view = QEngineViewControllerGetView(_controller);
    // On this failure the controller stays set until HandleDestroyed or the destructor releases
    // it.
    if (!engine || !view) return false;

    RegisterAllPlugins(engine);
    AttachContent(static_cast<HWND>(QEngineViewGetNativeWindow(view)));
    // The window stays hidden until the engine's first frame; the callback then shows it through
    // the this pointer passed as its argument.
    QEngineSetNextFrameCallback(
        engine, [](void* self) { static_cast<EngineWindow*>(self)->ShowNormal(); }, this);
    QEngineViewControllerForceRedraw(_controller);
    return true;
}

void EngineWindow::HandleDestroyed()
{
    // Reached through Close, so the engine stops while the window still exists, both on WM_DESTROY
    // and when Open replaces an earlier window.
    ReleaseController();
}
