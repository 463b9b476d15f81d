// Benchmarks of the record lists as the user meets them, on the generated shop-scale store (5k
// parties, 10k items, 200k bills of 5 lines, 100k payments):
//   - from the parties tab's or the items tab's creation to its rows shown, and a category of the
//     items tab opened, each with the longest stall of the event loop meanwhile (the median and the
//     worst over the iterations), beside the same heartbeat on an idle loop (the limit of the
//     measure itself) and the bare store reads the screen waits for (its floor): the parties tab's
//     statement through SQLite's C API in the same iterations, the items tab's reads in the same run;
//   - one keystroke of the party search: all of it runs on the UI thread, so its time is its stall.
// The machine's load shows in the worst figures; the medians are the ones to compare.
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
#include "core/settings/installation_settings.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/navigator.h"
#include "event_loop_stall.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/parties/screens/party_list_screen.h"
#include "memory_preferences.h"
#include "raw_statement.h"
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
    explicit ListWorld(const char* tag)
    {
        prefs.setValue(DatabaseHelper::kActiveBusinessPreference, QString::fromLatin1(ScaleStore::kBusinessId));
        platform.clock = &clock;
        platform.preferences = &prefs;
        window.setLayout(new QVBoxLayout);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.resize(1280, 720);
        app = std::make_unique<MyApp>(
            &window, platform, settings, prefs, clock, ScaleStore::workingCopy(bigStore(), tag));
        app->scope().db().database();
        window.show();
    }
    ~ListWorld() { app.reset(); }

    AppScope& scope() { return app->scope(); }

    MemoryPreferences prefs;
    SystemClock clock;
    PlatformServices platform;
    InstallationSettings settings;
    QWidget window;
    std::unique_ptr<MyApp> app;
};

// Figures gathered over the iterations: the median, the 90th and 99th percentiles and the worst.
struct Spread {
    QList<double> ms;
    void report(benchmark::State& state, const std::string& name)
    {
        if (ms.isEmpty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters[name + "_p50_ms"] = ms.at(ms.size() / 2);
        state.counters[name + "_max_ms"] = ms.last();
        state.counters[name + "_p90_ms"] = ms.at(ms.size() * 9 / 10);
        state.counters[name + "_p99_ms"] = ms.at(ms.size() * 99 / 100);
    }
};

} // namespace

static void BM_IdleLoop_Heartbeat(benchmark::State& state)
{
    idleLoopHeartbeat(state);
}
BENCHMARK(BM_IdleLoop_Heartbeat)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each iteration opens the tab and, beside it, steps the tab's statement through SQLite's C API
// with every column read (the floor): the machine's speed moves by half from one minute to the
// next here, so the two are compared in the same iterations, median against median.
static void BM_PartiesTabOpenToRowsShown(benchmark::State& state)
{
    ListWorld world("lists-parties");
    RawSql floor(world.scope().db().databasePath(), DatabaseHelper::queryAllPartiesSql());
    const QByteArray business(ScaleStore::kBusinessId);
    Spread stalls;
    QList<double> openMs, floorMs;
    QElapsedTimer timer;
    int shown = 0;
    for (auto _ : state) {
        timer.start();
        auto* screen = new PartyListScreen(world.scope());
        world.scope().nav().replaceAll(screen);
        stalls.ms << longestStallMs([&] { return !screen->controller().isLoading(); }, 0);
        screen->list()->viewport()->repaint();
        openMs << timer.nsecsElapsed() / 1e6;
        shown = screen->controller().shownCount();
        timer.start();
        benchmark::DoNotOptimize(floor.run(business));
        floorMs << timer.nsecsElapsed() / 1e6;
    }
    if (shown == 0) state.SkipWithError("no parties shown");
    stalls.report(state, "stall");
    state.counters["customers_shown"] = shown;
    state.counters["open_ms"] = median(openMs);
    state.counters["floor_ms"] = median(floorMs);
    state.counters["ratio"] = median(openMs) / median(floorMs);
}
BENCHMARK(BM_PartiesTabOpenToRowsShown)->Unit(benchmark::kMillisecond)->MinTime(3.0);

static void BM_PartySearchKeystroke(benchmark::State& state)
{
    ListWorld world("lists-search");
    auto* screen = new PartyListScreen(world.scope());
    world.scope().nav().replaceAll(screen);
    longestStallMs([&] { return !screen->controller().isLoading(); }, 0);
    auto* search = screen->findChild<QLineEdit*>(QStringLiteral("partySearch"));
    search->setText(QStringLiteral("Party 01"));
    Spread keystrokes;
    QElapsedTimer timer;
    int i = 0;
    for (auto _ : state) {
        // One keystroke: a digit typed, or taken back; the rows shown follow it.
        timer.start();
        if (i++ % 2 == 0)
            search->insert(QStringLiteral("2"));
        else
            search->backspace();
        screen->list()->viewport()->repaint();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        keystrokes.ms << timer.nsecsElapsed() / 1e6;
    }
    keystrokes.report(state, "keystroke");
    state.counters["shown_after"] = screen->controller().shownCount();
}
BENCHMARK(BM_PartySearchKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void BM_ItemsTabOpenToRowsShown(benchmark::State& state)
{
    ListWorld world("lists-items");
    Spread stalls;
    int shown = 0;
    for (auto _ : state) {
        auto* screen = new ItemListScreen(world.scope());
        world.scope().nav().replaceAll(screen);
        const ItemListController& c = screen->controller();
        stalls.ms << longestStallMs([&] { return !c.isLoading() && c.lowStockCount(); }, 0);
        screen->list()->viewport()->repaint();
        shown = c.shownCount();
    }
    if (shown != 10000) state.SkipWithError("not every item shown");
    stalls.report(state, "stall");
    state.counters["items_shown"] = shown;
}
BENCHMARK(BM_ItemsTabOpenToRowsShown)->Unit(benchmark::kMillisecond)->MinTime(3.0);

static void BM_ItemsStoreReadFloor(benchmark::State& state)
{
    ListWorld world("lists-items-floor");
    DatabaseHelper& db = world.scope().db();
    for (auto _ : state) {
        if (db.queryAllItems().size() != 10000) state.SkipWithError("wrong number of items");
        benchmark::DoNotOptimize(db.queryCategoriesByParent(std::nullopt));
        benchmark::DoNotOptimize(db.getLowStockItems());
    }
}
BENCHMARK(BM_ItemsStoreReadFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);

static void BM_ItemsCategoryOpened(benchmark::State& state)
{
    ListWorld world("lists-category");
    auto* screen = new ItemListScreen(world.scope());
    world.scope().nav().replaceAll(screen);
    ItemListController& c = screen->controller();
    longestStallMs([&] { return !c.isLoading() && c.lowStockCount(); }, 0);
    Category general;
    general.id = QStringLiteral("general");
    general.name = QStringLiteral("General");
    Spread stalls;
    int i = 0;
    for (auto _ : state) {
        // Down into a category and back to the top: every item is read and filtered each time.
        if (i++ % 2 == 0)
            c.openCategory(general);
        else
            c.resetFilter();
        stalls.ms << longestStallMs([&] { return !c.isLoading(); }, 0);
        screen->list()->viewport()->repaint();
    }
    stalls.report(state, "stall");
}
BENCHMARK(BM_ItemsCategoryOpened)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv)
{
    TestEnv::pointHomeAt(QDir::temp().filePath(QStringLiteral("quillora-bench/home")));
    return runScreenBenchmarks(argc, argv);
}
