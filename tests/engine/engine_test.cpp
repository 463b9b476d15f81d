// The engine layer in-process: loading the application library, handing it the arguments, the
// order of plug-in registration against the entry, services, and the one-shot next-frame callback.
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "probe_report.h"
#include "quillora_engine.h"
#include "test_env.h"

namespace {

// Builds one engine against a library and keeps what it needs alive: the temporary folder holding
// the probe's report, and the argument strings that argv points into. The arguments must be set
// before create() and left alone after it, because argv holds pointers to their characters.
struct Launch {
    QTemporaryDir dir;
    // Declared after dir, so dir already exists when this path is taken from it.
    QString report = dir.filePath("report.txt");
    std::vector<std::string> args;
    std::vector<const char*> argv;

    QEngineViewControllerRef create(const char* library = PROBE_APP_PATH)
    {
        // Set before creation because the probe's entry reads PROBE_REPORT when it runs, to find
        // where to write.
        qputenv("PROBE_REPORT", QFile::encodeName(report));
        for (const auto& a : args) argv.push_back(a.c_str());
        const QEngineProject project{"assets", nullptr, library, nullptr, static_cast<int>(argv.size()), argv.data()};
        // The 640 by 480 size is the one that the next-frame test checks on the native view.
        return QEngineViewControllerCreate(640, 480, &project);
    }
};

} // namespace

TEST(Engine, RunsEntryWithArgumentsAfterPluginsAreRegistered)
{
    Launch launch;
    // The empty last argument checks that an empty one is kept, not dropped, and the Devanagari
    // one checks that UTF-8 passes through unchanged.
    launch.args = {"plain", "with spaces", "हिन्दी बिल", ""};
    QEngineViewControllerRef controller = launch.create();
    ASSERT_NE(controller, nullptr);
    QEngineRef engine = QEngineViewControllerGetEngine(controller);

    // Registered synchronously after creation, as a host does: the entry must see both.
    QEngineGetPluginRegistrar(engine, "first");
    QEnginePluginRegistrarRef second = QEngineGetPluginRegistrar(engine, "second");
    // Static so the capture-free lambda, which is passed as a plain function pointer, can count
    // releases.
    static int released = 0;
    static int serviceObject = 7;
    QEnginePluginRegistrarPublishService(second, "probe.service", &serviceObject, [](void*) { ++released; });
    // Asking again for a name gives the same registrar, which is why "first" appears only once in
    // the report.
    EXPECT_EQ(QEngineGetPluginRegistrar(engine, "first"), QEngineGetPluginRegistrar(engine, "first"));

    // The entry runs later on the event loop, so the registrations made just above, with no event
    // turn between them, are in time for it.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return ProbeReport(launch.report).has("entry_done"); }));
    const ProbeReport report(launch.report);
    EXPECT_EQ(report.values("arg"), (std::vector<std::string>{"plain", "with spaces", "हिन्दी बिल", ""}));
    EXPECT_EQ(report.values("plugin"), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(report.value("has_service"), "1");
    EXPECT_EQ(QEngineLookupService(engine, "probe.service"), &serviceObject);
    EXPECT_EQ(QEngineLookupService(engine, "absent"), nullptr);

    QEngineViewControllerDestroy(controller);
    // Destroying the controller runs the service's release callback exactly once.
    EXPECT_EQ(released, 1);
}

TEST(Engine, NextFrameCallbackFiresOnceAfterTheEntry)
{
    // Handed to the callback through its void pointer, since the callback captures nothing.
    Launch launch;
    QEngineViewControllerRef controller = launch.create();
    ASSERT_NE(controller, nullptr);
    QEngineRef engine = QEngineViewControllerGetEngine(controller);

    struct State {
        QString report;
        int calls = 0;
        bool entryBeforeFrame = false;
    } state{launch.report};
    QEngineSetNextFrameCallback(engine, [](void* p) {
        auto* s = static_cast<State*>(p);
        ++s->calls;
        // Records whether the entry had already finished when the first frame arrived.
        s->entryBeforeFrame = ProbeReport(s->report).has("entry_done");
    }, &state);
    QEngineViewControllerForceRedraw(controller);

    ASSERT_TRUE(TestEnv::waitUntil([&] { return state.calls > 0; }));
    EXPECT_TRUE(state.entryBeforeFrame);
    // A second forced frame after the callback has fired must not call it again.
    QEngineViewControllerForceRedraw(controller);
    ASSERT_TRUE(TestEnv::runQueued()); // the forced frame is drawn on the next turn
    EXPECT_EQ(state.calls, 1) << "the callback is one-shot";

    auto* view = static_cast<QWidget*>(QEngineViewGetNativeWindow(QEngineViewControllerGetView(controller)));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), QSize(640, 480));
    EXPECT_GT(QEngineGetDpiForMonitor(nullptr), 0u);
    QEngineViewControllerDestroy(controller);
}

// A path with no file behind it and a file that is not a loadable library both give a null
// controller.
TEST(Engine, MissingLibraryOrEntryGivesNoController)
{
    Launch missing;
    EXPECT_EQ(missing.create("/nonexistent/libapp.so"), nullptr);

    QTemporaryDir dir;
    QFile bogus(dir.filePath("libbogus.so"));
    ASSERT_TRUE(bogus.open(QIODevice::WriteOnly));
    bogus.write("not a library");
    bogus.close();
    Launch broken;
    EXPECT_EQ(broken.create(QFile::encodeName(bogus.fileName()).constData()), nullptr);
}
