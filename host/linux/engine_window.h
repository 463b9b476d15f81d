// The Linux host's main window: a top-level widget whose client area the engine's view fills.
// It is created hidden, starts the engine on the application library, registers the plug-ins and
// shows itself only when the engine has rendered its first frame.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "quillora_engine.h"

struct EngineProject {
    std::string assetsPath;
    std::string icuDataPath; // empty: the engine uses the system's ICU
    std::string appLibraryPath;
    std::vector<std::string> entrypointArguments;
};

class EngineWindow final : public QWidget {
public:
    explicit EngineWindow(EngineProject project);
    ~EngineWindow() override;

    // Creates the engine and its view in this (hidden) window. False when either cannot be made.
    bool open(const QString& title, QPoint origin, QSize size);

private:
    void attachContent(QWidget* child);

    EngineProject _project;
    QEngineViewControllerRef _controller = nullptr;
};
