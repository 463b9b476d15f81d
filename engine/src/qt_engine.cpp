// The UI engine on Qt Widgets. A view controller owns one engine: the loaded application library,
// the view widget that the application fills, the plug-in registrars with their published
// services, and the frame bookkeeping behind the one-shot next-frame callback.
//
// States of an engine: created (library loaded, entry resolved) -> entry scheduled -> entry ran
// -> frames. A frame is "rendered" when the view tree has been laid out and painted once
// (QWidget::grab paints even while the top-level window is hidden), which is what lets a host keep
// its window hidden until there is something to show.
#include "quillora_engine.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLibrary>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <latch>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct QEnginePluginRegistrar_ {
    QEngine_* engine = nullptr;
    std::string name;
};

struct QEngine_ {
    struct Service {
        void* object = nullptr;
        QEngineServiceRelease release = nullptr;
    };

    QEngineViewController_* controller = nullptr;
    std::vector<std::unique_ptr<QEnginePluginRegistrar_>> registrars; // in request order
    std::map<std::string, Service> services;
    std::vector<std::pair<QEngineNextFrameCallback, void*>> nextFrame;
    std::string assetsPath;

    ~QEngine_()
    {
        for (auto& [key, service] : services) {
            if (service.release) service.release(service.object);
        }
    }
};

struct QEngineView_ {
    QPointer<QWidget> widget;
};

struct QEngineViewController_ {
    std::unique_ptr<QLibrary> library;
    QEngineAppEntry entry = nullptr;
    std::unique_ptr<QEngine_> engine;
    QEngineView_ view;
    std::vector<std::string> args;
    bool entryRan = false;
    bool framePending = false;
    QObject guard; // queued work is bound to this object, so it dies with the controller

    void scheduleFrame()
    {
        if (framePending) return;
        framePending = true;
        QTimer::singleShot(0, &guard, [this] { renderFrame(); });
    }

    void renderFrame()
    {
        framePending = false;
        if (!entryRan || !view.widget) return; // the frame follows the entry
        view.widget->grab();
        auto callbacks = std::move(engine->nextFrame);
        engine->nextFrame.clear();
        for (auto& [callback, userData] : callbacks) callback(userData);
    }

    void runEntry()
    {
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        QEngineAppContext context{static_cast<int>(argv.size()), argv.data(), engine.get(),
                                  view.widget.data(), engine->assetsPath.c_str()};
        entryRan = true;
        const int rc = entry(&context);
        if (rc != 0) std::fprintf(stderr, "Application entry returned %d.\n", rc);
        scheduleFrame();
    }
};

namespace {

// Registers the engine's own fonts; `registered` is called once the first one is (or at once when
// there is none).
void loadFontAssets(const std::string& assetsPath, const std::function<void()>& registered = {})
{
    const QDir fonts(QString::fromStdString(assetsPath) + QStringLiteral("/../fonts"));
    bool told = false;
    for (const QString& file : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(fonts.filePath(file));
        if (!told && registered) registered();
        told = true;
    }
    if (!told && registered) registered();
}

} // namespace

extern "C" {

QEngineViewControllerRef QEngineViewControllerCreate(int width, int height, const QEngineProject* project)
{
    if (!project || !project->app_library_path || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "Failed to create view controller.\n");
        return nullptr;
    }
    auto controller = std::make_unique<QEngineViewController_>();
    controller->engine = std::make_unique<QEngine_>();
    controller->engine->controller = controller.get();
    controller->engine->assetsPath = project->assets_path ? project->assets_path : "";
    // The fonts are registered, and the font database filled, beside the loading of the library:
    // the first frame needs both, and the font database may be used from any thread. The library
    // waits until the first font is registered: until then the thread reads the font configuration,
    // and loading the library at the same time slowed both (they contend for the loader's lock and
    // the memory map); after it, the two overlap. The thread is joined when this call returns,
    // whichever way.
    std::latch fontConfigurationRead(1);
    const std::jthread fonts([assetsPath = controller->engine->assetsPath, &fontConfigurationRead] {
        loadFontAssets(assetsPath, [&fontConfigurationRead] { fontConfigurationRead.count_down(); });
        QFontDatabase::families();
    });
    fontConfigurationRead.wait();
    controller->library = std::make_unique<QLibrary>(QString::fromUtf8(project->app_library_path));
    if (!controller->library->load()) {
        std::fprintf(stderr, "Failed to load the application library: %s\n",
                     controller->library->errorString().toLocal8Bit().constData());
        std::fprintf(stderr, "Failed to create view controller.\n");
        return nullptr;
    }
    const char* symbol = (project->entrypoint && *project->entrypoint) ? project->entrypoint
                                                                       : QENGINE_APP_ENTRY_SYMBOL;
    controller->entry = reinterpret_cast<QEngineAppEntry>(controller->library->resolve(symbol));
    if (!controller->entry) {
        std::fprintf(stderr, "The application library has no entry \"%s\".\n", symbol);
        std::fprintf(stderr, "Failed to create view controller.\n");
        return nullptr;
    }
    for (int i = 0; i < project->entrypoint_argc; ++i) {
        controller->args.emplace_back(project->entrypoint_argv[i] ? project->entrypoint_argv[i] : "");
    }

    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("engineView"));
    widget->resize(width, height);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    controller->view.widget = widget;

    auto* raw = controller.get();
    QTimer::singleShot(0, &raw->guard, [raw] { raw->runEntry(); });
    return controller.release();
}

void QEngineViewControllerDestroy(QEngineViewControllerRef controller)
{
    if (!controller) return;
    delete controller->view.widget.data();
    controller->engine.reset();
    delete controller; // the library stays loaded: code of it may still be on the stack of Qt
}

QEngineRef QEngineViewControllerGetEngine(QEngineViewControllerRef controller)
{
    return controller ? controller->engine.get() : nullptr;
}

QEngineViewRef QEngineViewControllerGetView(QEngineViewControllerRef controller)
{
    return (controller && controller->view.widget) ? &controller->view : nullptr;
}

void QEngineViewControllerForceRedraw(QEngineViewControllerRef controller)
{
    if (!controller) return;
    if (controller->view.widget) controller->view.widget->update();
    controller->scheduleFrame();
}

void* QEngineViewGetNativeWindow(QEngineViewRef view)
{
    return view ? static_cast<void*>(view->widget.data()) : nullptr;
}

void QEngineReloadSystemFonts(QEngineRef engine)
{
    if (!engine) return;
    loadFontAssets(engine->assetsPath);
    if (auto* w = engine->controller->view.widget.data()) {
        const QFont f = w->font();
        w->setFont(QFont());
        w->setFont(f);
        w->update();
    }
}

void QEngineSetNextFrameCallback(QEngineRef engine, QEngineNextFrameCallback callback, void* userData)
{
    if (!engine || !callback) return;
    engine->nextFrame.emplace_back(callback, userData);
}

unsigned int QEngineGetDpiForMonitor(void* monitor)
{
    auto* screen = monitor ? static_cast<QScreen*>(monitor) : QGuiApplication::primaryScreen();
    if (!screen) return 96;
    return static_cast<unsigned int>(screen->logicalDotsPerInch() * screen->devicePixelRatio() + 0.5);
}

QEnginePluginRegistrarRef QEngineGetPluginRegistrar(QEngineRef engine, const char* pluginName)
{
    if (!engine || !pluginName) return nullptr;
    for (auto& r : engine->registrars) {
        if (r->name == pluginName) return r.get();
    }
    engine->registrars.push_back(std::make_unique<QEnginePluginRegistrar_>(QEnginePluginRegistrar_{engine, pluginName}));
    return engine->registrars.back().get();
}

void QEnginePluginRegistrarPublishService(QEnginePluginRegistrarRef registrar, const char* serviceKey,
                                         void* service, QEngineServiceRelease release)
{
    if (!registrar || !serviceKey) return;
    auto& slot = registrar->engine->services[serviceKey];
    if (slot.release && slot.object != service) slot.release(slot.object);
    slot = {service, release};
}

void* QEngineLookupService(QEngineRef engine, const char* serviceKey)
{
    if (!engine || !serviceKey) return nullptr;
    auto it = engine->services.find(serviceKey);
    return it == engine->services.end() ? nullptr : it->second.object;
}

int QEngineGetPluginCount(QEngineRef engine)
{
    return engine ? static_cast<int>(engine->registrars.size()) : 0;
}

const char* QEngineGetPluginName(QEngineRef engine, int index)
{
    if (!engine || index < 0 || index >= static_cast<int>(engine->registrars.size())) return nullptr;
    return engine->registrars[index]->name.c_str();
}

} // extern "C"
