// The Linux host program: builds the engine project from the folder "data" beside the program,
// opens the main window hidden at (10, 10) with 1280 x 720 logical pixels, and runs the event loop
// until the window is closed. All application logic lives in data/libapp.so.
#include <QApplication>
#include <QDir>

#include <cstdio>

#include "engine_window.h"

int main(int argc, char** argv)
{
    // Taken before Qt strips the options it understands: the application gets every argument
    // after the program name, as given (UTF-8 on this platform).
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("quillora"));

    const QString data = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    EngineProject project{
        QDir(data).filePath(QStringLiteral("engine_assets")).toStdString(),
        {},
        QDir(data).filePath(QStringLiteral("libapp.so")).toStdString(),
        std::move(arguments),
    };

    EngineWindow window(std::move(project));
    if (!window.open(QStringLiteral("Quillora"), QPoint(10, 10), QSize(1280, 720))) {
        std::fprintf(stderr, "Quillora could not start: the application could not be loaded.\n");
        return 1;
    }
    return app.exec();
}
