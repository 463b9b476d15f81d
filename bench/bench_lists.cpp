// Benchmarks of the record lists as the user meets them, on the generated shop-scale store (5k
// parties, 10k items, 200k bills of 5 lines, 100k payments): from the parties tab's or the items
// tab's creation to its rows shown, one keystroke of the party search, and opening a category of
// the items tab. Each reports beside its wall time the longest single turn of the event loop
// during the run ("ui_stall_p50_ms" / "ui_stall_max_ms": how long the window could not repaint), and the bare store
// reads the screen waits for are measured in the same run as its floor. The machine's load shows in the worst stalls;
// the medians are the figures to compare.
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench_app.h"
#include "core/database/database_helper.h"
#include "core/settings/file_preferences.h"
#include "core/settings/installation_settings.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/navigator.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/parties/screens/party_list_screen.h"
#include "models/category.h"
#include "my_app.h"
#include "platform/platform_services.h"
#include "scale_store.h"
#include "test_env.h"

namespace {

ScaleShape bigStore()
{
    ScaleShape s;
    s.name = QStringLiteral("store");
    return s;
}

// The application's root on a copy of the big store, in a desktop-sized window.
struct ListWorld {
    explicit ListWorld(const char* tag) : prefs(QDir::temp().filePath(QStringLiteral("quillora-bench/lists-prefs.ini")))
    {
        platform.clock = &clock;
        platform.preferences = &prefs;
        window.setLayout(new QVBoxLayout);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.resize(1280, 720);
        app = std::make_unique<MyApp>(
            &window, platform, settings, prefs, clock, ScaleStore::workingCopy(bigStore(), tag));
        app->scope().db().setActiveBusinessId(QString::fromLatin1(ScaleStore::kBusinessId));
        app->scope().db().database();
        window.show();
    }
    ~ListWorld() { app.reset(); }

    // Runs the event loop until the condition holds; returns the longest single turn in ms.
    double runUntil(const std::function<bool()>& done)
    {
        double longest = 0;
        QElapsedTimer turn;
        while (!done()) {
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, turn.nsecsElapsed() / 1e6);
        }
        turn.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents); // the paint of the rows
        return std::max(longest, turn.nsecsElapsed() / 1e6);
    }

    FilePreferences prefs;
    SystemClock clock;
    PlatformServices platform;
    InstallationSettings settings;
    QWidget window;
    std::unique_ptr<MyApp> app;
};

// The longest turn of the event loop in each iteration: the median and the worst of them.
struct Stalls {
    QList<double> ms;
    void report(benchmark::State& state)
    {
        if (ms.isEmpty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters["ui_stall_p50_ms"] = ms.at(ms.size() / 2);
        state.counters["ui_stall_max_ms"] = ms.last();
    }
};

} // namespace

static void BM_PartiesTabOpenToRowsShown(benchmark::State& state)
{
    ListWorld world("lists-parties");
    Stalls stalls;
    int shown = 0;
    for (auto _ : state) {
        auto* screen = new PartyListScreen(world.app->scope());
        world.app->scope().nav().replaceAll(screen);
        stalls.ms << world.runUntil([&] { return !screen->controller().isLoading(); });
        screen->list()->viewport()->repaint();
        shown = screen->controller().shownCount();
    }
    if (shown == 0) state.SkipWithError("no parties shown");
    stalls.report(state);
    state.counters["customers_shown"] = shown;
}
BENCHMARK(BM_PartiesTabOpenToRowsShown)->Unit(benchmark::kMillisecond)->MinTime(3.0);

static void BM_PartiesStoreReadFloor(benchmark::State& state)
{
    ListWorld world("lists-parties-floor");
    for (auto _ : state) {
        const QList<QVariantMap> rows = world.app->scope().db().queryAllParties();
        if (rows.size() != 5000) state.SkipWithError("wrong number of parties");
    }
}
BENCHMARK(BM_PartiesStoreReadFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);

static void BM_PartySearchKeystroke(benchmark::State& state)
{
    ListWorld world("lists-search");
    auto* screen = new PartyListScreen(world.app->scope());
    world.app->scope().nav().replaceAll(screen);
    world.runUntil([&] { return !screen->controller().isLoading(); });
    auto* search = screen->findChild<QLineEdit*>(QStringLiteral("partySearch"));
    search->setText(QStringLiteral("Party 01"));
    Stalls stalls;
    QElapsedTimer timer;
    int i = 0;
    for (auto _ : state) {
        // One keystroke: a digit typed, or taken back. All of it runs on the UI thread.
        timer.start();
        if (i++ % 2 == 0)
            search->insert(QStringLiteral("2"));
        else
            search->backspace();
        screen->list()->viewport()->repaint();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        stalls.ms << timer.nsecsElapsed() / 1e6;
    }
    stalls.report(state);
    state.counters["shown_after"] = screen->controller().shownCount();
}
BENCHMARK(BM_PartySearchKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void BM_ItemsTabOpenToRowsShown(benchmark::State& state)
{
    ListWorld world("lists-items");
    Stalls stalls;
    int shown = 0;
    for (auto _ : state) {
        auto* screen = new ItemListScreen(world.app->scope());
        world.app->scope().nav().replaceAll(screen);
        stalls.ms << world.runUntil(
            [&] { return !screen->controller().isLoading() && screen->controller().lowStockCount(); });
        screen->list()->viewport()->repaint();
        shown = screen->controller().shownCount();
    }
    if (shown != 10000) state.SkipWithError("not every item shown");
    stalls.report(state);
    state.counters["items_shown"] = shown;
}
BENCHMARK(BM_ItemsTabOpenToRowsShown)->Unit(benchmark::kMillisecond)->MinTime(3.0);

static void BM_ItemsStoreReadFloor(benchmark::State& state)
{
    ListWorld world("lists-items-floor");
    for (auto _ : state) {
        DatabaseHelper& db = world.app->scope().db();
        if (db.queryAllItems().size() != 10000) state.SkipWithError("wrong number of items");
        benchmark::DoNotOptimize(db.queryCategoriesByParent(std::nullopt));
        benchmark::DoNotOptimize(db.getLowStockItems());
    }
}
BENCHMARK(BM_ItemsStoreReadFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);

static void BM_ItemsCategoryOpened(benchmark::State& state)
{
    ListWorld world("lists-category");
    auto* screen = new ItemListScreen(world.app->scope());
    world.app->scope().nav().replaceAll(screen);
    world.runUntil([&] { return !screen->controller().isLoading() && screen->controller().lowStockCount(); });
    Category general;
    general.id = QStringLiteral("general");
    general.name = QStringLiteral("General");
    Stalls stalls;
    int i = 0;
    for (auto _ : state) {
        // Down into a category and back to the top: every item is filtered each time.
        if (i++ % 2 == 0)
            screen->controller().openCategory(general);
        else
            screen->controller().resetFilter();
        stalls.ms << world.runUntil([&] { return !screen->controller().isLoading(); });
        screen->list()->viewport()->repaint();
    }
    stalls.report(state);
}
BENCHMARK(BM_ItemsCategoryOpened)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv)
{
    TestEnv::pointHomeAt(QDir::temp().filePath(QStringLiteral("quillora-bench/home")));
    return runScreenBenchmarks(argc, argv);
}
