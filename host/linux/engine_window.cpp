/*
 * A top-level window that hosts the engine view. `open` builds the engine project, creates the
 * controller, registers plug-ins and puts the view in a zero-margin layout. It shows itself only
 * from the next-frame callback, so the window stays hidden until a frame is rendered; the
 * destructor destroys the controller.
 */
#include "engine_window.h"

#include <QVBoxLayout>

#include "plugin_registrations.h"

EngineWindow::EngineWindow(EngineProject project)
    : _project(std::move(project))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

EngineWindow::~EngineWindow()
{
    if (_controller) QEngineViewControllerDestroy(_controller);
}

bool EngineWindow::open(const QString& title, QPoint origin, QSize size)
{
    setWindowTitle(title);
    // Qt works in logical pixels and scales them to the screen itself.
    setGeometry(QRect(origin, size));

    // These point into `_project`'s strings, which outlive the create call; the engine copies the
    // arguments.
    std::vector<const char*> argv;
    for (const auto& a : _project.entrypointArguments) argv.push_back(a.c_str());
    const QEngineProject project{
        _project.assetsPath.c_str(),
        _project.icuDataPath.empty() ? nullptr : _project.icuDataPath.c_str(),
        _project.appLibraryPath.c_str(),
        nullptr,
        static_cast<int>(argv.size()),
        argv.data(),
    };
    _controller = QEngineViewControllerCreate(size.width(), size.height(), &project);
    if (!_controller) return false;
    QEngineRef engine = QEngineViewControllerGetEngine(_controller);
    QEngineViewRef view = QEngineViewControllerGetView(_controller);
    // On this failure the controller stays set and is destroyed by the destructor.
    if (!engine || !view) return false;

    // Registered right after creation, so every plug-in is there before the entry runs on the next
    // event-loop turn.
    RegisterAllPlugins(engine);
    attachContent(static_cast<QWidget*>(QEngineViewGetNativeWindow(view)));
    // One-shot, so `show` runs once; `this` stays valid because the controller dies with the
    // window.
    QEngineSetNextFrameCallback(engine, [](void* self) { static_cast<EngineWindow*>(self)->show(); }, this);
    // Asks for a frame even if nothing changes, so the callback fires.
    QEngineViewControllerForceRedraw(_controller);
    return true;
}

void EngineWindow::attachContent(QWidget* child)
{
    layout()->addWidget(child);
    child->setFocus();
}
