// Benchmarks of the transaction history on the generated store of 200k bills (5k parties), the
// page shown offscreen at phone size, each figure beside its limit:
//   - open to first rows drawn (limit 300 ms): the first page and the newest bill of each kind
//     read through the store reader, the list laid out and painted;
//   - a chip switch to its rows drawn (limit 100 ms), the slowest of the five chips;
//   - memory growth of the process (limit 150 MB) once the list has read every one of the 200k
//     rows, page by page as scrolling to the end asks for them: its own memory (RssAnon), and
//     beside it the resident size with the pages of the memory-mapped store file;
//   - one paint of the whole list viewport with the store and the reader taken out of the scope,
//     so that a query while drawing would throw (it runs none).
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include "bench_app.h"

#include "core/app_scope.h"
#include "core/database/store_reader.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "open_store.h"
#include "scale_store.h"
#include "test_env.h"

namespace {

ScaleShape bigStore()
{
    ScaleShape s;
    s.name = QStringLiteral("store");
    return s; // 5k parties, 10k items, 200k bills of 5 lines, 100k payments
}

// A figure of /proc/self/status in MB: "RssAnon" is the process's own memory (heap and stacks),
// "VmRSS" adds the pages of files it maps, the store's among them (it is read through a memory
// map, so pages of the file that a read touched count there, as the page cache would hold them).
double statusMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field) + 1).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

struct HistoryBench {
    HistoryBench() : store(ScaleStore::workingCopy(bigStore(), QStringLiteral("history"))), reader(store.helper)
    {
        scope.database = &store.helper;
        scope.reader = &reader;
        scope.clock = &store.clock;
        scope.preferences = &store.prefs;
    }
    // Opens the page and waits until its first rows are drawn; the milliseconds it took.
    double open()
    {
        QElapsedTimer t;
        t.start();
        screen = std::make_unique<TransactionsListScreen>(scope);
        screen->resize(400, 800);
        screen->show();
        waitLoaded();
        screen->grab(); // lays out and paints what shows
        return t.nsecsElapsed() / 1e6;
    }
    void waitLoaded()
    {
        TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }, 60000);
    }
    OpenStore store;
    StoreReader reader;
    AppScope scope;
    std::unique_ptr<TransactionsListScreen> screen;
};

void BM_History_OpenToFirstRowsDrawn(benchmark::State& state)
{
    HistoryBench bench;
    double worst = 0;
    int rows = 0;
    for (auto _ : state) {
        const double ms = bench.open();
        worst = std::max(worst, ms);
        rows = bench.screen->list()->model()->rowCount();
        state.SetIterationTime(ms / 1000);
        bench.screen.reset();
    }
    state.counters["worst_ms"] = worst;
    state.counters["limit_ms"] = 300;
    state.counters["rows_shown"] = rows;
}
BENCHMARK(BM_History_OpenToFirstRowsDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_History_ChipSwitch(benchmark::State& state)
{
    HistoryBench bench;
    bench.open();
    const QStringList chips = {"sale", "saleReturn", "purchase", "purchaseReturn", "all"};
    double worst = 0;
    int n = 0;
    for (auto _ : state) {
        const QString chip = chips.at(n++ % chips.size());
        auto* button = bench.screen->findChild<QAbstractButton*>(QStringLiteral("chip_") + chip);
        QElapsedTimer t;
        t.start();
        button->click();
        bench.waitLoaded();
        bench.screen->grab();
        const double ms = t.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["worst_ms"] = worst;
    state.counters["limit_ms"] = 100;
}
BENCHMARK(BM_History_ChipSwitch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(25);

void BM_History_MemoryWithEveryRowRead(benchmark::State& state)
{
    for (auto _ : state) {
        HistoryBench bench;
        const double before = statusMb("RssAnon:"), mappedBefore = statusMb("VmRSS:");
        bench.open();
        const double firstPage = statusMb("RssAnon:");
        QListView* list = bench.screen->list();
        QElapsedTimer t;
        t.start();
        // Scrolling to the end asks for the next page each time, until there is none.
        while (list->model()->canFetchMore({})) {
            list->scrollToBottom();
            list->model()->fetchMore({});
            TestEnv::waitUntil([&] { return !bench.screen->controller().model()->isFetching(); }, 60000);
        }
        const double allMs = t.nsecsElapsed() / 1e6;
        bench.screen->grab();
        const double all = statusMb("RssAnon:"), mappedAll = statusMb("VmRSS:");
        const double pages = double(list->model()->rowCount()) / TransactionsListController::kPageSize;
        state.counters["rows"] = list->model()->rowCount();
        state.counters["growth_first_page_mb"] = firstPage - before;
        state.counters["growth_all_rows_mb"] = all - before;
        state.counters["limit_mb"] = 150;
        state.counters["rss_with_mapped_store_growth_mb"] = mappedAll - mappedBefore;
        state.counters["ms_per_page"] = allMs / pages;
    }
}
BENCHMARK(BM_History_MemoryWithEveryRowRead)->Unit(benchmark::kSecond)->Iterations(1);

void BM_History_PaintWithoutStore(benchmark::State& state)
{
    HistoryBench bench;
    bench.open();
    bench.screen->resize(1280, 720);
    bench.screen->grab();
    // A query while painting would throw "Not available here".
    bench.scope.database = nullptr;
    bench.scope.reader = nullptr;
    QListView* list = bench.screen->list();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        list->viewport()->grab();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    bench.scope.database = &bench.store.helper;
    bench.scope.reader = &bench.reader;
    state.counters["rows_in_view"] = list->height() / std::max(1, list->sizeHintForRow(0));
}
BENCHMARK(BM_History_PaintWithoutStore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("quillora-bench"));
    return runBenchmarks(argc, argv);
}
